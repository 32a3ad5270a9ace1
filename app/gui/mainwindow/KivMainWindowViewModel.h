// The central scene window's view model: the model connections that select the scene and drive
// the store page, carried out through the window's delegate.
#pragma once

#include "MyGamesTypes.h"

#include <QObject>
#include <QString>

#include <memory>

class KivMainWindowViewModel : public QObject,
                               public std::enable_shared_from_this<KivMainWindowViewModel>
{
    Q_OBJECT

public:
    // What the view model asks of the central window, in this order.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void selectScene(int scene) = 0;
        virtual void reloadHomePage() = 0;
        virtual void callStorePage(const QString &text) = 0;
        virtual void clearPopper() = 0;
        virtual void reloadWebView() = 0;
        virtual void reloadStoreIfCurrent() = 0;
        virtual void openGameDetail(int appId) = 0;
        virtual void openDlcDetail(int appId, int contentId) = 0;
        virtual void openHomePage() = 0;
        virtual void openUrl(const QString &url, bool resetOnSelect) = 0;
        virtual void openGameDetailFromFriend(int appId) = 0;
        virtual void openGameDetailFromSearch(int appId) = 0;
        virtual void openStoreSearch(const QString &keyword) = 0;
    };

    explicit KivMainWindowViewModel(Delegate *delegate);
    ~KivMainWindowViewModel() override;

    // Connects to the models; once, right after construction.
    void setupConnection();

    // The person page of `userId`, the id percent-encoded as a query value.
    static QString personPageUrl(const QString &userId);

public slots:
    void onSwitchScene(ui::SceneType scene);
    void onRestoreFromPush();
    void onReloadWebView(const QString &);
    void onReloadGameStore();
    void onHideAck(bool success, int gameId, int action);

private:
    void reportJsNotReady();

    Delegate *const m_delegate;
};
