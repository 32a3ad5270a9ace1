// The web game page's view model: follows the game library, friend list and game state models
// for the one page that shows every web game, opens a game's inner web window when the page
// asks to start it in the client, and tidies up after a game was removed from the server.
#pragma once

#include "BackButtonWebViewWindow.h"
#include "GameEntryData.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class H5GamesWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<H5GamesWidgetViewModel>
{
    Q_OBJECT

public:
    // What the view model asks of the page.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void reloadPage() = 0;
        // Shows the web page of `appId`; a branch app (`branchId` not 0) gets its own launch
        // area inside its main app's page.
        virtual void switchGame(int appId, int branchId) = 0;
        virtual void switchV63GameToStart(int gameId, bool start) = 0;
        virtual void notifyRolling(bool up) = 0;
        virtual void switchToCommunity(int gameId) = 0;
        virtual void updateStackedButtonVisibility(const CommonDataType::InstalledGame &game) = 0;
        virtual void removeStackedButton(int gameId) = 0;
    };

    // The default size of a game's inner web window.
    static constexpr int kInnerWidth = 480;
    static constexpr int kInnerHeight = 756;

    explicit H5GamesWidgetViewModel(Delegate *delegate);
    ~H5GamesWidgetViewModel() override;

    // Connects to the models; the page calls it once it is built.
    void setupConnections();

    // The inner web window while it is open, else null.
    BackButtonWebViewWindow *innerWindow() const { return m_innerWindow; }

public slots:
    void onNetworkStatus(bool online);
    void onSwitchGame(int gameId);
    void onRolling(bool up);
    void onSwitchToCommunity(int gameId);
    // Asks for the detail records of a web game, of its second edition and of its group.
    void onFetchDetail(int gameId);
    // Opens the inner window for a start of type 0 with a game id; anything else is refused.
    void onStartGameFromWeb(int type, int gameId, QString url, QString params);
    void onRemoveGameFromServer(int gameId, bool success);
    // Loads `url` into the inner window, opening it first when none is open, sized from the
    // game's web-view configuration.
    void openInner(int gameId, QString url);
    void onSwitchV63GameToStart(int gameId, bool start);
    void onInstalledGame(CommonDataType::InstalledGame game);

private:
    Delegate *const m_delegate;
    QPointer<BackButtonWebViewWindow> m_innerWindow;
    QMutex m_innerMutex;
};
