// The one page that the game scene shows for every web game: the platform's game web page,
// switched from game to game by events, with one launch area per game stacked over its lower
// right part (the current game's on top), a loading placeholder and a network error page over
// the whole, and the tips that a reserved game has launched.
//
// Loading: a periodic reload runs from construction until the first successful load or until a
// retry limit is reached, and never again after that. Each load error below the short limit
// shows the placeholder and reloads after the short delay; each web-layer error below its limit
// reloads at once; at either limit the error page shows, whose Reconnect reloads without
// resetting the counts.
#pragma once

#include "H5GamesWidgetViewModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CefGameWidget;
class H5ButtonWidget;
class LoadingGameWidget;
class NetworkErrorPage;
class QHBoxLayout;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class ReservationTips;
class WebViewLayer;

class H5GamesWidget : public QWidget, public H5GamesWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // Which of the three layers is visible.
    enum StackedType { StackedTypeGame = 0, StackedTypeError = 1, StackedTypeLoading = 2 };

    static constexpr int kShortRetryLimit = 10;
    static constexpr int kWebRetryLimit = 5;
    // The launch-area row keeps its launch area at the right edge of a centred band this wide,
    // and at least this far from the page's sides.
    static constexpr int kBandWidth = 1200;
    static constexpr int kMinSideMargin = 40;

    explicit H5GamesWidget(QWidget *parent = nullptr);
    ~H5GamesWidget() override;

    // The page stack's calls: shown in or hidden from the game scene, once per visible period.
    void whenShow();
    void whenHide();
    void switchVolume(int gameId, int editionGameId);

    // Delegate
    void reloadPage() override;
    void switchGame(int appId, int branchId) override;
    void switchV63GameToStart(int gameId, bool start) override;
    void notifyRolling(bool up) override;
    void switchToCommunity(int gameId) override;
    void updateStackedButtonVisibility(const CommonDataType::InstalledGame &game) override;
    // Takes the game's launch area out of the stack and deletes it; nothing when there is none.
    void removeStackedButton(int gameId) override;

    CefGameWidget *webView() const { return m_webView; }
    NetworkErrorPage *errorPage() const { return m_errorPage; }
    LoadingGameWidget *loadingPage() const { return m_loadingPage; }
    QStackedWidget *launchAreas() const { return m_stackedButtons; }
    // The launch area of the game in the stack (for 81, game 1's also counts); null when none.
    H5ButtonWidget *launchArea(int gameId) const;
    H5ButtonWidget *currentLaunchArea() const;
    QHBoxLayout *launchAreaRow() const { return m_buttonRow; }
    bool retryTimerRunning() const;
    // Between a whenShow in the game scene and whenHide.
    bool isShown() const { return m_shown; }
    H5GamesWidgetViewModel *viewModel() const { return m_viewModel.get(); }
    ReservationTips *reservationTips() const { return m_tips; }

public slots:
    void onCreatOrCloseReservaTips(int gameId, bool show);
    void onShowOrHideReservaTips(bool show);
    void ReviseAppointmentTips();
    void onRetryLoadingGamePage();
    void onSelectGameBranch(int appGroupId, int gameId);
    void onFetchAppGroupAck(int appGroupId, bool success);
    void onSwitchToGameBranch(int appGroupId, int gameId, bool onlyWebView);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSelf();
    void setupErrorPage();
    void setupStackedButton();
    void connectLoadSignals(const QString &url);
    void switchStatus(StackedType status);
    void networkRetry();
    void invalidRetryTimer();
    void setStackedButtonVisible(H5ButtonWidget *launchArea);
    void showStackedButton(int gameId);
    void addGroupStackedButtons(int gameId);
    H5ButtonWidget *addLaunchArea(int gameId);
    void makeCurrent(H5ButtonWidget *launchArea);
    void connectScreenChange();
    // The tips are placed once the page first fronts a launch area.
    void reviseTipsWhenPending();

    const int m_lastGameId;
    QVBoxLayout *m_layout = nullptr;
    CefGameWidget *m_webView = nullptr;
    WebViewLayer *m_buttonLayer = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QStackedWidget *m_stackedButtons = nullptr;
    NetworkErrorPage *m_errorPage = nullptr;
    LoadingGameWidget *m_loadingPage = nullptr;
    ReservationTips *m_tips = nullptr;
    QPointer<QTimer> m_retryTimer;
    bool m_retryTimerValid = true;
    int m_shortRetries = 0;
    int m_webRetries = 0;
    bool m_shown = false;
    bool m_screenChangeConnected = false;
    std::shared_ptr<H5GamesWidgetViewModel> m_viewModel;
};
