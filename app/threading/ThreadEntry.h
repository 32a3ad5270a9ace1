// The worker thread's entry: it creates the managers on the worker thread when the thread starts
// and releases them there when it finishes.
//
// The application creates the entry without parent, moves it to the worker thread, connects the
// thread's started signal to onStart and its finished signal to onfinished, and deletes it later.
// It passes the game the client was started for (its requested game, 0 without one), which the
// game manager names in its library fetches.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

class GameManager;
class IMManager;
class IPCManager;
class K204Manager;
class UpgradeManager;
class WebsocketManager;

class ThreadEntry : public QObject
{
    Q_OBJECT

public:
    explicit ThreadEntry(int focusAppId = 0);
    ~ThreadEntry() override;

    IMManager *imManager() const { return m_imManager.get(); }
    GameManager *gameManager() const { return m_gameManager.get(); }
    UpgradeManager *upgradeManager() const { return m_upgradeManager.get(); }
    WebsocketManager *websocketManager() const { return m_websocketManager.get(); }
    IPCManager *ipcManager() const { return m_ipcManager.get(); }
    // The K204 worker-thread objects, by edition (empty before the thread starts).
    const std::vector<std::unique_ptr<K204Manager>> &k204Managers() const { return m_k204Managers; }

public slots:
    void onStart();
    // Runs on the ending worker thread.
    void onfinished();

private:
    // The managers in their fixed order: the IM manager, the four K204 managers, the game
    // manager, the upgrade manager, the websocket manager and the IPC manager.
    void createManagers();

    const int m_focusAppId;
    std::shared_ptr<IMManager> m_imManager;
    std::vector<std::unique_ptr<K204Manager>> m_k204Managers;
    std::shared_ptr<GameManager> m_gameManager;
    std::shared_ptr<UpgradeManager> m_upgradeManager;
    std::shared_ptr<WebsocketManager> m_websocketManager;
    std::shared_ptr<IPCManager> m_ipcManager;
};
