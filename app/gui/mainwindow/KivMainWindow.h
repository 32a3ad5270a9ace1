// The widget in the middle of the main window: the store page (scene 0) or the game scene laid
// over it (scene 1), with the tool bar across the top. It keeps the store page in step with the
// scene, turns model signals into the store page's navigation and opens the windows pages and
// models ask for.
#pragma once

#include "KivMainWindowViewModel.h"
#include "MainWindowParts.h"
#include "WebWindows.h"

#include <QPointer>

#include <functional>
#include <memory>

class CommonConfirmDialog;
class KivMessageCenterWidget;
class KivMyGameWrapper;
class KivWebFloatWidget;
class QStackedWidget;
class QTimer;
class StrategyDialog;
class ToolBar;
class WebviewWrapper;

class KivMainWindow : public MainWindowCentral, public KivMainWindowViewModel::Delegate
{
    Q_OBJECT

public:
    // The store and game tabs of the title dock.
    enum ViewType { ViewTypeStore = 0, ViewTypeGame = 1 };

    explicit KivMainWindow(QWidget *parent = nullptr);
    ~KivMainWindow() override;

    bool isGameScene() const override { return m_scene == ui::SceneTypeGame; }
    void focusToolBar() override;
    // Makes the store view when there is none (nothing without the web-view runtime).
    void createCefView();

    WebviewWrapper *storeView() const;
    KivMyGameWrapper *myGames() const;
    ToolBar *toolBar() const { return m_toolBar; }
    QStackedWidget *stack() const { return m_stack; }
    const WebWindows &webWindows() const { return m_webWindows; }
    KivWebFloatWidget *webFloatPanel() const;
    KivMessageCenterWidget *messageCentre() const;
    StrategyDialog *strategyDialog() const;
    CommonConfirmDialog *runtimeErrorDialog() const;
    const QString &currentAddress() const { return m_address; }
    // "Now" in milliseconds for the 2000 ms guard between two page views of the store on show
    // (QDateTime::currentMSecsSinceEpoch by default); the guard starts again at the new clock's now.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    // KivMainWindowViewModel::Delegate
    void selectScene(int scene) override;
    void reloadHomePage() override;
    void callStorePage(const QString &text) override;
    void clearPopper() override;
    void reloadWebView() override;
    void reloadStoreIfCurrent() override;
    void openGameDetail(int appId) override;
    void openDlcDetail(int appId, int contentId) override;
    void openHomePage() override;
    void openUrl(const QString &url, bool resetOnSelect) override;
    void openGameDetailFromFriend(int appId) override;
    void openGameDetailFromSearch(int appId) override;
    void openStoreSearch(const QString &keyword) override;

public slots:
    void onViewTypeSelected(int type);
    void openWebFloatDialog(int gameId, const QString &url, int jumpType);
    void onOpenPictureWindowViewer(const QString &url);
    void onOpenBackButtonWebViewWindow(int gameId, const QString &url);
    void onOpenVideoWindowViewer(const QString &url);
    void ExitMediaWindowFullScreen();
    void onTitleDockBackBtnClicked();
    void onOpenCommunityDetails(const QString &appid, const QString &momentid,
                                const QString &sectionid);
    void onReconnectClicked();
    void onAddressedChanged(qlonglong frameId, const QString &url);
    void onLoadingStateChanged();
    void onViewTypeChanged(int);
    void onCefTimeout();
    void onExposeStore();
    void onJsReady(bool isReady);
    void onWindowIsShow(bool isShow);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupConnection();
    void switchScene(int scene);
    // After 300 ms: the title dock simulates its store tab and the scene becomes the store.
    void switchToStoreLater();
    void enterStoreKeepingPage(bool resetOnSelect);
    void showRuntimeErrorNotice();
    void restoreMainWindowIfMinimised();
    void emitBackButtonState();

    std::shared_ptr<KivMainWindowViewModel> m_viewModel;
    QStackedWidget *m_stack = nullptr;
    QPointer<WebviewWrapper> m_storeView;
    QPointer<KivMyGameWrapper> m_myGames;
    ToolBar *m_toolBar = nullptr;
    int m_scene = ui::SceneTypeStore;
    QString m_address;
    QTimer *m_sceneTimer = nullptr;
    Clock m_clock;
    qint64 m_lastPageView = 0;
    WebWindows m_webWindows;
    QPointer<KivWebFloatWidget> m_webFloat;
    QPointer<KivMessageCenterWidget> m_messageCentre;
    QPointer<StrategyDialog> m_strategy;
    QPointer<CommonConfirmDialog> m_runtimeError;
};
