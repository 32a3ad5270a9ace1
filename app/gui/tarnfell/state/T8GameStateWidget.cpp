/*
 * Joins the state button to its view model: states come in through updateState, and clicks go out
 * through onButtonClicked once the checks against other editions have passed. The edition's
 * pipeline is started at most once by initOnce, which m_initialised latches, while afterShowCheck
 * can start it with a different signal and sets the same latch. showEvent decides which of these
 * paths a newly shown page takes. Clicks made by the program go through the real button, so they
 * meet the same checks as the user's.
 */
#include "T8GameStateWidget.h"

#include "T8GameStateButton.h"
#include "T8StateTimings.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "KivQrCodeInstructionsWidget.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StateClock.h"
#include "T8Models.h"

#include <QMutexLocker>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include <map>

// Shared by the widgets of all editions: once one of them has started its pipeline, showing
// another may go through its view model's onSwitchGame.
bool tfPageInitialised = false;

using t8::model;

namespace {

constexpr qint64 kStartClickGuardSeconds = 3;

// The view model's states that the button shows, with their display codes.
const std::map<int, int> kDisplayCodes = {
    {T8GameStateWidgetViewModel::GameStateDownload, 0},
    {T8GameStateWidgetViewModel::GameStateUpdate, 5},
    {T8GameStateWidgetViewModel::GameStateStart, 10},
    {T8GameStateWidgetViewModel::GameStateStartDisable, 11},
    {T8GameStateWidgetViewModel::GameStateStarted, 13},
    {T8GameStateWidgetViewModel::GameStateLoading, 12},
    {T8GameStateWidgetViewModel::GameStateImmeLoading, 14},
    {T8GameStateWidgetViewModel::GameStateVerifying, 15},
    {T8GameStateWidgetViewModel::GameStateRepairing, 16},
};

} // namespace

// The view model gets the parameter and not m_edition, because m_viewModel is declared before
// m_edition and is therefore initialised first.
T8GameStateWidget::T8GameStateWidget(int edition, QWidget *parent)
    : GameWidgetBase(parent)
    , m_viewModel(std::make_shared<T8GameStateWidgetViewModel>(edition, this))
    , m_edition(edition)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setupDownloadButton();
    connect(model<MyGamesModel>().get(), &MyGamesModel::sigShowQrCodeQuestionWindow, this,
            &T8GameStateWidget::onShowQrCodeQuestionWindow);
    // Comes last, since init() reports a first state straight back to updateState, which needs
    // m_button to exist.
    m_viewModel->init();
}

T8GameStateWidget::~T8GameStateWidget()
{
    SPDLOG_DEBUG("~T8GameStateWidget");
    // The view model calls back through a plain pointer to this widget, so the widget's reference
    // is dropped while its members still exist.
    m_viewModel.reset();
}

int T8GameStateWidget::gameId() const
{
    return LauncherConfig::gameIdForEdition(m_edition);
}

void T8GameStateWidget::setupDownloadButton()
{
    m_button = new T8GameStateButton(m_edition, nullptr, {});
    connect(m_button, &QPushButton::clicked, this, &T8GameStateWidget::onButtonClicked);
    connect(m_button, &T8GameStateButton::clickedMenu, this, &T8GameStateWidget::onMenuClicked);
    m_button->setFixedSize(290, 58);
    m_layout->addWidget(m_button, 0, Qt::AlignRight | Qt::AlignTop);
}

void T8GameStateWidget::whenShow()
{
    if (!m_initialised)
        initAndCheckUpgrade();
}

void T8GameStateWidget::whenHide() {}

// ---- delegate ----

void T8GameStateWidget::updateState(int state)
{
    // A repeated state changes nothing, not even the visibility.
    if (state == m_state)
        return;
    // Any change shows the widget first, which brings it back after GameStateHide. A state with no
    // display code other than that one, such as StateNone, is stored but keeps the old image.
    show();
    m_state = state;
    if (const auto code = kDisplayCodes.find(state); code != kDisplayCodes.end()) {
        m_button->setState(code->second);
        setQrTipsVisible(state == T8GameStateWidgetViewModel::GameStateStart);
    } else if (state == T8GameStateWidgetViewModel::GameStateHide) {
        hide();
    }
}

void T8GameStateWidget::animateClick()
{
    SPDLOG_INFO("[t8] will animate click state button");
    // The button is the timer's context, so the click is dropped if the button is destroyed first.
    // When it fires it is an ordinary click: onButtonClicked uses the state of that moment, and a
    // disabled button ignores it.
    QTimer::singleShot(t8::StateTimings::current().clickDelayMs, m_button, &QPushButton::click);
}

void T8GameStateWidget::setBadge(int count)
{
    m_button->setBadge(count);
}

void T8GameStateWidget::initAndCheckUpgrade()
{
    initOnce();
    // Only edition 0 asks for upgrade tips, and only in a resting state: download, start or start
    // disabled.
    if (m_edition == 0
        && (m_state == T8GameStateWidgetViewModel::GameStateDownload
            || m_state == T8GameStateWidgetViewModel::GameStateStart
            || m_state == T8GameStateWidgetViewModel::GameStateStartDisable))
        m_viewModel->checkUpgradeTips();
}

void T8GameStateWidget::setQrTipsVisible(bool visible)
{
    const int id = gameId();
    const auto games = model<MyGamesModel>();
    const auto repository = model<RepositoryModel>();
    // Both showing and hiding are announced under the same conditions: the game offers the option,
    // its tips are still wanted and QR sign-in is not already chosen.
    if (games->getShowThirdPartyAccountLoginOption(id) && repository->needSwitchAccountTips(id)
        && !repository->loginUseOtherAccount(id))
        emit games->sigSetQrCodeTipsVisible(id, visible);
}

// ---- clicks ----

void T8GameStateWidget::openTip(QPointer<CommonConfirmDialog> &tip, const char *textKey)
{
    // The QPointer turns null when the dialog is deleted, so a living tip is reused and a deleted
    // one is made again.
    if (!tip)
        tip = new CommonConfirmDialog(kivTr(textKey), getMainWindow(), kivTr("confirm"));
    tip->open();
}

void T8GameStateWidget::onButtonClicked()
{
    if (m_state == T8GameStateWidgetViewModel::GameStateStart) {
        // Reported ahead of the guard, so a click that the guard drops is counted too.
        model<BehaviorModel>()->startGameButtonClick(gameId());
        const qint64 now = fsm::StateClock::nowSeconds();
        // After a click accepted at second 100, one at 102 is dropped (2 < 3) and one at 103 goes
        // through.
        if (now - m_lastStartClick < kStartClickGuardSeconds)
            return;
        // Stored before the running check, so a click answered only by the tip also begins the
        // three seconds.
        m_lastStartClick = now;
        SPDLOG_INFO("[t8] click state button when GameStateStart");
        if (m_viewModel->isOtherEditionRunning()) {
            openTip(m_runningTip, QT_TRANSLATE_NOOP("KIV", "game-tarnfell-is-running-tip"));
            return;
        }
    } else if (isOtherEditionBusy()) {
        openTip(m_busyTip, QT_TRANSLATE_NOOP("KIV", "game-tarnfell-is-downloading-tip"));
        return;
    }
    m_viewModel->onStateClicked(m_state);
    emit clicked();
}

bool T8GameStateWidget::isOtherEditionBusy() const
{
    // Only editions 0 to 3 block one another; any other number is never held back.
    if (m_edition < 0 || m_edition > 3)
        return false;
    for (int other = 0; other <= 3; ++other) {
        if (other != m_edition && LauncherMgr::instanceOf(other)->isDownloadingOrVerifying())
            return true;
    }
    return false;
}

void T8GameStateWidget::onMenuClicked()
{
    SPDLOG_INFO("[t8] menu show");
    const QPoint corner = m_button->mapToGlobal(QPoint(0, 0));
    // Anchors the menu to the button's top right corner, a little above it: a button at (100, 200)
    // gives (390, 196), 290 being its width.
    m_viewModel->showMenu(QPoint(corner.x() + 290, corner.y() - 4));
}

// ---- showing the page ----

void T8GameStateWidget::showEvent(QShowEvent *event)
{
    GameWidgetBase::showEvent(event);
    const MainWindow *main = getMainWindow();
    // A show event that arrives while the main window is minimised starts nothing.
    if (main && (main->windowState() & Qt::WindowMinimized))
        return;
    m_viewModel->handleUninstallFlag();
    if (m_state == T8GameStateWidgetViewModel::GameStateStart
        && model<MyGamesModel>()->checkForceUninstall(gameId())) {
        // The check waits until the show has settled. Returning here also skips the auto start and
        // the set-up below; afterShowCheck takes over the set-up.
        QTimer::singleShot(t8::StateTimings::current().clickDelayMs, this,
                           &T8GameStateWidget::afterShowCheck);
        return;
    }
    if (m_initialised) {
        if (m_state == T8GameStateWidgetViewModel::GameStateStart) {
            SPDLOG_INFO("[t8] auto start game");
            m_viewModel->autoStartIfRequested();
        }
        return;
    }
    // The latch stays clear while another edition is busy, so a later show tries again.
    if (isOtherEditionBusy())
        return;
    if (m_state == T8GameStateWidgetViewModel::GameStateDownload
        && !model<RepositoryModel>()->isChannelReleased()) {
        model<BehaviorModel>()->channelPkgGameBeginDownload();
    } else if (m_state == T8GameStateWidgetViewModel::GameStateStartDisable) {
        // After a logout or a restore the pipeline is started directly; otherwise the view model's
        // onSwitchGame decides, and it acts only while a set-up is pending.
        if (m_viewModel->needsPipelineInit())
            initOnce();
        else if (tfPageInitialised)
            m_viewModel->onSwitchGame(gameId());
    }
}

void T8GameStateWidget::afterShowCheck()
{
    // The user may have moved to another game during the delay.
    if (model<RepositoryModel>()->lastGameId() != gameId())
        return;
    // Sets the same latch as initOnce but sends sigPureInit, so a later initOnce will not send its
    // own signal. needsPipelineInit can bring this about even when the latch is already set.
    if ((!m_initialised && !isOtherEditionBusy()) || m_viewModel->needsPipelineInit()) {
        m_initialised = true;
        tfPageInitialised = true;
        emit K204Model::modelForEdition(m_edition)->sigPureInit();
    }
    if (LauncherMgr::instanceOf(m_edition)->isIdle())
        m_viewModel->showForceUninstallDialog();
}

void T8GameStateWidget::initOnce()
{
    if (m_initialised)
        return;
    {
        QMutexLocker locker(&m_initLock);
        // Set before the signal goes out, so a call that comes back here during the emission
        // returns at once.
        m_initialised = true;
        tfPageInitialised = true;
    }
    SPDLOG_INFO("[t8] init once");
    emit K204Model::modelForEdition(m_edition)->sigInitOnce();
}

void T8GameStateWidget::onShowQrCodeQuestionWindow(int id)
{
    SPDLOG_INFO("[t8] show qrcode dlg");
    // The signal comes from the model shared by all games, so each widget picks out its own id.
    if (id != gameId())
        return;
    if (m_qrInstructions) {
        m_qrInstructions->showWindow();
    } else {
        m_qrInstructions = new KivQrCodeInstructionsWidget(getMainWindow());
        m_qrInstructions->setObjectName(QStringLiteral("KivQrCodeInstructionsWidget"));
        m_qrInstructions->showDialog();
    }
    // Marking it as displayed stops the toggle from asking for the window again.
    model<RepositoryModel>()->setQrCodeQuestionWindowDisplayed(id);
}
