/*
 * Drives one browser view that serves all web games and lays the launch areas over it. The
 * constructor builds the browser view first, because the launch-area row is laid out inside it,
 * and connects the model signals last, because their slots use the finished widgets. Load signals
 * feed two error counters and stop the periodic timer, and switchStatus turns the outcome into the
 * visible layer. Game changes go through switchGame, which gives the browser view the main app's
 * id and then brings the launch area of the game or its branch to the front.
 */
#include "H5GamesWidget.h"

#include "SceneTimings.h"

#include "AppEnvironment.h"
#include "CefGameWidget.h"
#include "H5ButtonWidget.h"
#include "KivMainViewManager.h"
#include "LoadingGameWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "NotificationsModel.h"
#include "QCefSetting.h"
#include "RepositoryModel.h"
#include "ReservationTips.h"
#include "Runner.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <spdlog/spdlog.h>

namespace {

// Passes on the stored last game only when it is a web game. The 0 given otherwise stands for no
// game, and setupStackedButton then leaves the stack empty.
int webLastGameId()
{
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    const int webGameId =
        ModelProvider::getModel<MyGamesModel>()->isWebGame(lastGameId) ? lastGameId : 0;
    SPDLOG_INFO("WebGame: gameId {}, m_lastGameId {}", lastGameId, webGameId);
    return webGameId;
}

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

} // namespace

H5GamesWidget::H5GamesWidget(QWidget *parent)
    : QWidget(parent)
    , m_lastGameId(webLastGameId())
    , m_viewModel(std::make_shared<H5GamesWidgetViewModel>(this))
{
    // setupSelf creates m_webView and m_buttonRow, which the next two lines use. The stretch
    // enters the row before the button column and so pushes that column to the right.
    setupSelf();
    m_buttonRow->addStretch(1);
    setupStackedButton();
    m_tips = new ReservationTips(this);
    m_tips->createForReservations();
    setupErrorPage();
    m_loadingPage = new LoadingGameWidget(this, {});
    m_viewModel->setupConnections();

    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    connect(notifications.get(), &NotificationsModel::sigCreatOrCloseReservationTips, this,
            &H5GamesWidget::onCreatOrCloseReservaTips);
    connect(notifications.get(), &NotificationsModel::sigShowOrHideReservationTips, this,
            &H5GamesWidget::onShowOrHideReservaTips);
    connect(notifications.get(), &NotificationsModel::sigCorrectPosition, this,
            &H5GamesWidget::ReviseAppointmentTips);
    const auto model = games();
    connect(model.get(), &MyGamesModel::sigSelectGameBranch, this,
            &H5GamesWidget::onSelectGameBranch);
    connect(model.get(), &MyGamesModel::sigFetchAppGroupAck, this,
            &H5GamesWidget::onFetchAppGroupAck);
    connect(model.get(), &MyGamesModel::sigGameBranchSwitched, this,
            &H5GamesWidget::onSwitchToGameBranch);
}

H5GamesWidget::~H5GamesWidget()
{
    invalidRetryTimer();
}

void H5GamesWidget::setupSelf()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    QCefSetting setting;
    setting.setBackgroundColor(Qt::transparent);
    setting.setImageLoading(true);

    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        connect(m_retryTimer, &QTimer::timeout, this, &H5GamesWidget::onRetryLoadingGamePage);
    }
    m_retryTimer->start(scene::SceneTimings::current().webPageRetryMs);
    SPDLOG_INFO("[cef] start retry load game page timer");

    // m_lastGameId may be 0 here, so the id put into the address comes from resolveStartGameId and
    // not straight from the member.
    const QString url = QString::fromStdString(AppEnvironment::instance().appGamePageUrl())
                            .arg(games()->resolveStartGameId(m_lastGameId));
    SPDLOG_INFO("LoadResources WebGame: m_lastGameId {}, url {} ", m_lastGameId,
                url.toStdString());
    m_webView = new CefGameWidget(url, &setting, this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(m_webView);
    // The row is the browser view's own layout, so the launch areas lie on top of the page and
    // disappear with it when switchStatus hides the view.
    m_buttonRow = new QHBoxLayout(m_webView);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(0);
    m_buttonRow->setSizeConstraint(QLayout::SetMaximumSize);
    connectLoadSignals(url);
}

void H5GamesWidget::connectLoadSignals(const QString &url)
{
    // The handlers below outlive this call, so they capture a copy of the address and not the
    // reference passed in.
    const std::string address = url.toStdString();
    // A successful load ends the periodic reload and clears only the short count. The web-layer
    // count has its own success signal, since the page can load while its web layer still fails.
    connect(m_webView, &CefGameWidget::sigLoadSuccess, this, [this, address] {
        invalidRetryTimer();
        SPDLOG_INFO("[cef] LoadResources WebGame: load success with -- {}", address);
        m_shortRetries = 0;
        // The page may be destroyed before the queued task runs. The QPointer is null by then and
        // the task does nothing.
        Runner::runInMainThread([page = QPointer<H5GamesWidget>(this)] {
            if (!page)
                return;
            SPDLOG_INFO("[cef] to main thread exec switchStatus(StackedTypeGame)");
            page->switchStatus(StackedTypeGame);
        });
        connectScreenChange();
    });
    connect(m_webView, &CefGameWidget::sigLoadError, this, [this, address] {
        SPDLOG_ERROR("[cef] LoadResources WebGame: load error with -- {}", address);
        // The count is tested before it is raised. With a limit of 10, errors 1 to 10 each
        // schedule a reload and the 11th shows the error page. The count then stays at 10, so if a
        // reload started by Reconnect fails too, the error page returns at once.
        if (m_shortRetries >= kShortRetryLimit) {
            SPDLOG_INFO("[cef] sigLoadError: all short retries exhausted (max={}), stopping "
                        "periodic timer before switching to error page",
                        kShortRetryLimit);
            invalidRetryTimer();
            Runner::runInMainThread([page = QPointer<H5GamesWidget>(this)] {
                if (!page)
                    return;
                SPDLOG_INFO("[cef] to main thread exec switchStatus(StackedTypeError)");
                page->switchStatus(StackedTypeError);
            });
            return;
        }
        ++m_shortRetries;
        SPDLOG_ERROR("[cef] will retry times: {}", m_shortRetries);
        // Passing this as the context object cancels the delayed reload if the page is destroyed
        // during the wait.
        QTimer::singleShot(scene::SceneTimings::current().webPageShortRetryMs, this,
                           [this] { networkRetry(); });
    });
    connect(m_webView, &CefGameWidget::sigH5LoadSuccess, this, [this, address] {
        SPDLOG_INFO("LoadResources WebGame: H5 load success with -- {}", address);
        m_webRetries = 0;
    });
    connect(m_webView, &CefGameWidget::sigH5LoadError, this, [this, address] {
        SPDLOG_ERROR("[cef] LoadResources WebGame: H5 load error with -- {}", address);
        // Same scheme without a delay: with a limit of 5, the first five web-layer errors reload
        // immediately and the sixth shows the error page, unless a web-layer success has reset the
        // count in between.
        if (m_webRetries >= kWebRetryLimit) {
            SPDLOG_INFO("[cef] sigH5LoadError: all short retries exhausted (max={}), stopping "
                        "periodic timer before switching to error page",
                        kWebRetryLimit);
            invalidRetryTimer();
            switchStatus(StackedTypeError);
            return;
        }
        ++m_webRetries;
        networkRetry();
    });
}

void H5GamesWidget::connectScreenChange()
{
    // This runs after each successful load, reloads included. Without the flag every load would
    // add another connection, and one change of screen would rerender the view several times.
    if (m_screenChangeConnected)
        return;
    MainWindow *main = getMainWindow();
    QWindow *handle = main ? main->window()->windowHandle() : nullptr;
    if (!handle)
        return; // the next successful load tries again
    m_screenChangeConnected = true;
    connect(handle, &QWindow::screenChanged, m_webView, &QCefView::onRerender);
}

void H5GamesWidget::setupErrorPage()
{
    m_errorPage = new NetworkErrorPage(this);
    connect(m_errorPage, &NetworkErrorPage::sigReconnect, this, [this] {
        SPDLOG_ERROR("LoadResources WebGame: load error  -- Reconnect");
        networkRetry();
    });
}

void H5GamesWidget::setupStackedButton()
{
    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 30);
    column->setSpacing(0);
    // The expanding spacer takes up the free height above the holder, which keeps the launch areas
    // at the bottom, 30 pixels above the edge.
    column->addItem(new QSpacerItem(0, 25, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    auto *holder = new QWidget(m_webView);
    holder->setStyleSheet(QStringLiteral("\n\t\tbackground-color: transparent;\n\t"));
    column->addWidget(holder, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    holderLayout->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_stackedButtons = new QStackedWidget(holder);
    holderLayout->addWidget(m_stackedButtons, 0, Qt::AlignRight | Qt::AlignBottom);
    m_buttonRow->addLayout(column);
    // Without a last web game the stack starts empty, and currentLaunchArea returns null until the
    // first launch area is added. Callers have to allow for that.
    if (m_lastGameId != 0)
        makeCurrent(addLaunchArea(m_lastGameId));
}

void H5GamesWidget::switchStatus(StackedType status)
{
    // Hiding all three layers first means that exactly one is visible afterwards, whichever was
    // showing before. The animation runs only while the placeholder is the visible layer.
    m_webView->hide();
    m_errorPage->hide();
    m_loadingPage->hide();
    m_loadingPage->setAnimationStopped(status != StackedTypeLoading);
    switch (status) {
    case StackedTypeError:
        SPDLOG_INFO("[cef] show error, switchStatus {}", int(status));
        m_errorPage->show();
        break;
    case StackedTypeLoading:
        SPDLOG_INFO("[cef] show loading, switchStatus {}", int(status));
        m_loadingPage->show();
        break;
    default:
        SPDLOG_INFO("[cef] show webview, switchStatus {}", int(status));
        m_webView->show();
        break;
    }
}

// Shared by the delayed retry, the web-layer retry and the Reconnect button. The placeholder stays
// up until a load signal calls switchStatus again.
void H5GamesWidget::networkRetry()
{
    SPDLOG_ERROR("LoadResources WebGame: load error, networkRetry times {}, h5 Retry times {}",
                 m_shortRetries, m_webRetries);
    switchStatus(StackedTypeLoading);
    m_webView->browserReload();
}

void H5GamesWidget::onRetryLoadingGamePage()
{
    // While the error page is up the user decides when to reload, so the periodic tick is skipped.
    // The null checks matter because the timer is connected and started before the browser view
    // and the error page are created.
    if (!m_retryTimerValid || !m_webView || !m_errorPage || m_errorPage->isVisible())
        return;
    SPDLOG_WARN("[cef] retry loading game page");
    m_webView->browserReload();
}

void H5GamesWidget::invalidRetryTimer()
{
    SPDLOG_INFO("[cef] invalidRetryTimer");
    // Nothing sets this flag back to true, so the periodic reload cannot resume once stopped.
    // Repeated calls, such as one per successful load and one from the destructor, find a null
    // timer and change nothing more.
    m_retryTimerValid = false;
    if (m_retryTimer) {
        m_retryTimer->stop();
        m_retryTimer->deleteLater();
        m_retryTimer = nullptr;
    }
}

bool H5GamesWidget::retryTimerRunning() const
{
    return m_retryTimerValid && m_retryTimer && m_retryTimer->isActive();
}

void H5GamesWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    const QSize inner = event->size() - QSize(1, 1);
    m_webView->resize(inner);
    m_errorPage->resize(inner);
    m_loadingPage->resize(inner);
    // Half of what the band leaves over goes to each side, but at least the minimum. A width of
    // 1600 gives (1600 - 1200) / 2 = 200, while 1250 gives 25, which is raised to 40.
    const int side = std::max(kMinSideMargin, (event->size().width() - kBandWidth) / 2);
    m_buttonRow->setContentsMargins(side, 0, side, 0);
}

H5ButtonWidget *H5GamesWidget::launchArea(int gameId) const
{
    // The lookup works in one direction: asking for 81 accepts an area made for 1, but asking for
    // 1 does not accept an area made for 81. The first match in stack order wins.
    for (int i = 0; i < m_stackedButtons->count(); ++i) {
        auto *area = qobject_cast<H5ButtonWidget *>(m_stackedButtons->widget(i));
        if (area && (area->gameId() == gameId || (gameId == 81 && area->gameId() == 1)))
            return area;
    }
    return nullptr;
}

H5ButtonWidget *H5GamesWidget::currentLaunchArea() const
{
    return qobject_cast<H5ButtonWidget *>(m_stackedButtons->currentWidget());
}

H5ButtonWidget *H5GamesWidget::addLaunchArea(int gameId)
{
    // The area has no parent until addWidget hands it to the stack, which then owns it. An area
    // added to an empty stack becomes current by itself; later ones need makeCurrent.
    auto *area = new H5ButtonWidget(gameId, nullptr);
    m_stackedButtons->addWidget(area);
    return area;
}

void H5GamesWidget::makeCurrent(H5ButtonWidget *launchArea)
{
    m_stackedButtons->setCurrentWidget(launchArea);
}

// Finds or creates the game's launch area, brings it to the front and tells it that it is shown.
// For a game of app type 4 the area still becomes current, but the stack is hidden and whenShow is
// not called.
void H5GamesWidget::showStackedButton(int gameId)
{
    H5ButtonWidget *area = launchArea(gameId);
    int usedId = gameId;
    addGroupStackedButtons(gameId);
    if (!area) {
        usedId = gameId == 81 ? 1 : gameId;
        // The group's areas just made may hold the game's own: one area per game.
        area = launchArea(usedId);
        // For 81 the new area is made for game 1, which launchArea also accepts for later requests
        // for 81. An id of 0 gets no area.
        if (!area && usedId != 0)
            area = addLaunchArea(usedId);
    }
    if (area)
        makeCurrent(area);
    setStackedButtonVisible(area);
    if (area && !games()->isAppType4(usedId))
        area->whenShow();
    reviseTipsWhenPending();
}

void H5GamesWidget::reviseTipsWhenPending()
{
    // The zero delay lets the current switch finish and places the tips on the next pass of the
    // event loop.
    if (m_tips->revisionPending())
        QTimer::singleShot(0, this, &H5GamesWidget::ReviseAppointmentTips);
}

void H5GamesWidget::onCreatOrCloseReservaTips(int gameId, bool show)
{
    m_tips->createOrClose(gameId, show);
}

void H5GamesWidget::onShowOrHideReservaTips(bool show)
{
    m_tips->showOrHide(show);
}

void H5GamesWidget::ReviseAppointmentTips()
{
    m_tips->revise();
}

void H5GamesWidget::addGroupStackedButtons(int gameId)
{
    const auto model = games();
    // A main app id of 0 means that no group is known for the game, so there are no sibling areas
    // to add.
    const int main = model->getAppGroupMainAppId(gameId);
    if (main == 0)
        return;
    for (const int member : model->getAppGroupMembers(main)) {
        // Testing first keeps one area per game when the same group is visited again. For member
        // 81 an existing area of game 1 is enough.
        if (!launchArea(member))
            addLaunchArea(member);
    }
}

void H5GamesWidget::setStackedButtonVisible(H5ButtonWidget *launchArea)
{
    // Without a launch area the stack keeps the visibility it had.
    if (!m_stackedButtons || !launchArea)
        return;
    const int gameId = launchArea->gameId();
    if (games()->isAppType4(gameId)) {
        m_stackedButtons->hide();
        SPDLOG_INFO("[hs] WebGame: gameId {}, isGameTypeWeb, hide stacked button", gameId);
    } else {
        m_stackedButtons->show();
        SPDLOG_INFO("[hs] WebGame: gameId {}, is not GameTypeWeb, show stacked button", gameId);
    }
}

void H5GamesWidget::reloadPage()
{
    m_webView->reloadPage();
}

void H5GamesWidget::switchGame(int appId, int branchId)
{
    // The browser view is told the main app even when a branch is chosen. switchGame(10, 12) shows
    // the page of 10 with the launch area of 12, and switchGame(10, 0) uses the area of 10.
    m_webView->switchGame(appId);
    if (games()->isWebGame(appId))
        showStackedButton(branchId != 0 ? branchId : appId);
}

void H5GamesWidget::switchV63GameToStart(int gameId, bool start)
{
    if (!games()->isWebGame(1) || (gameId != 1 && gameId != 81))
        return;
    // Games 1 and 81 share the launch area of game 1. The requested id reaches it only through
    // switchToVolumeGame below.
    H5ButtonWidget *area = launchArea(1);
    if (!area)
        area = addLaunchArea(1);
    makeCurrent(area);
    area->whenShow();
    reviseTipsWhenPending();
    area->switchToVolumeGame(gameId, start);
}

void H5GamesWidget::notifyRolling(bool up)
{
    m_webView->notifyRolling(up);
}

void H5GamesWidget::switchToCommunity(int gameId)
{
    m_webView->switchToCommunity(gameId);
}

void H5GamesWidget::updateStackedButtonVisibility(const CommonDataType::InstalledGame &game)
{
    // Visibility belongs to the whole stack, so a record for any game but the current one must not
    // change it.
    const H5ButtonWidget *current = currentLaunchArea();
    if (current && current->gameId() != game.app_id)
        return;
    if (!launchArea(game.app_id))
        return;
    m_stackedButtons->setVisible(game.app_type != 4);
}

void H5GamesWidget::removeStackedButton(int gameId)
{
    for (int i = 0; i < m_stackedButtons->count(); ++i) {
        auto *area = qobject_cast<H5ButtonWidget *>(m_stackedButtons->widget(i));
        // The id must match exactly here, unlike in launchArea: removing 81 leaves the area of
        // game 1 in place. removeWidget only takes the area out of the stack, so it is deleted
        // separately, and the return avoids going on with shifted indexes.
        if (area && area->gameId() == gameId) {
            m_stackedButtons->removeWidget(area);
            delete area;
            return;
        }
    }
}

void H5GamesWidget::switchVolume(int gameId, int editionGameId)
{
    H5ButtonWidget *current = currentLaunchArea();
    // Does nothing while another game's area is in front, so a background area is not switched.
    if (current && current->gameId() == gameId)
        current->switchToVolumeGame(editionGameId, false);
}

void H5GamesWidget::whenShow()
{
    const MainWindow *main = getMainWindow();
    // The flag pairs each whenShow with one whenHide. Only showing tests for the game scene;
    // hiding must also work after the scene has been left.
    if (!main || !main->isGameScene() || m_shown)
        return;
    m_shown = true;
    H5ButtonWidget *current = currentLaunchArea();
    setStackedButtonVisible(current);
    if (current && !games()->isAppType4(current->gameId()))
        current->whenShow();
    m_webView->setWebVisible();
}

void H5GamesWidget::whenHide()
{
    if (!m_shown)
        return;
    m_shown = false;
    H5ButtonWidget *current = currentLaunchArea();
    setStackedButtonVisible(current);
    if (current && !games()->isAppType4(current->gameId()))
        current->whenHide();
    m_webView->setWebHidden();
}

void H5GamesWidget::onSelectGameBranch(int appGroupId, int gameId)
{
    SPDLOG_INFO("[mb] H5GamesWidget: select game branch, appGroupId: {}, gameId: {}", appGroupId,
                gameId);
    switchGame(appGroupId, gameId);
}

void H5GamesWidget::onSwitchToGameBranch(int appGroupId, int gameId, bool onlyWebView)
{
    if (!onlyWebView)
        onSelectGameBranch(appGroupId, gameId);
}

void H5GamesWidget::onFetchAppGroupAck(int appGroupId, bool success)
{
    SPDLOG_INFO("[mb] H5GamesWidget: onFetchAppGroupAck, appGroupId: {}, is succ? {}", appGroupId,
                success);
    if (appGroupId == 0 || !success)
        return;
    const auto model = games();
    const QString channel =
        QString::fromStdString(ModelProvider::getModel<RepositoryModel>()->channelGameId());
    bool wholeNumber = false;
    // The operands are evaluated left to right, so toInt has set wholeNumber before it is read.
    // Text that is not a whole number, such as 12abc, yields 0 and fails the comparison.
    if (!channel.isEmpty() && channel.toInt(&wholeNumber) == appGroupId && wholeNumber) {
        for (const int member : model->getAppGroupMembers(appGroupId))
            emit model->sigFetchBranchTouristGame(member);
    }
    const H5ButtonWidget *current = currentLaunchArea();
    // The answer concerns this page if the current area is the group's app or one of its members.
    // With 12 in the group of main app 10, an answer for 10 matches while the area of 12 is in
    // front.
    const bool matched = current
                         && (current->gameId() == appGroupId
                             || model->getAppGroupMainAppId(current->gameId()) == appGroupId);
    if (!matched) {
        SPDLOG_INFO("[mb] H5GamesWidget: onFetchAppGroupAck, current view is not matched, no "
                    "need to switch");
        return;
    }
    const int main = model->getAppGroupMainAppId(appGroupId);
    // If no main app is known, the group id itself is used. Switching with branch 0 puts the main
    // app's area in front even if a branch was current and, for a web game, adds areas for group
    // members that had none.
    const int target = main != 0 ? main : appGroupId;
    SPDLOG_INFO("[mb] H5GamesWidget: onFetchAppGroupAck, current view is matched, will switch to "
                "app: {} with branch: {}",
                target, 0);
    switchGame(target, 0);
}
