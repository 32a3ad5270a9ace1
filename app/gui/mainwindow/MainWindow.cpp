/*
 * Builds the main window as a grid of edge strips around a central scene window and a side panel,
 * and keeps mask, shadow and floating widgets in step with that layout. The exchangeable parts
 * come from an installed MainWindowParts factory and may be null, so code that uses them checks
 * first. Folding, resizing and the first show lead to syncFloatGeometry(), while paintEvent()
 * gathers the layout into MainWindowShape::Inputs and applies the resulting mask. The logo panel
 * is driven by animate(), which decides whether it may move, and onAnimate(), which moves it.
 * Window sizes pass through RepositoryModel: they are stored on resizing and exit and read back by
 * resizeWindowByDefault().
 */
#include "MainWindow.h"

#include "AppUserModel.h"
#include "BehaviorModel.h"
#include "ClipWidget.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "IpcModel.h"
#include "MainWindowGeometry.h"
#include "MainWindowShape.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVariant>

#include <spdlog/spdlog.h>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initMainWindowQrc()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

const QString kTitle = QStringLiteral("ZorvaGames");
const QString kLogoPath = QStringLiteral(":/png/icon/logo/logo_game_krvale.png");
// The strip sizes count outside the grid too: onAnimate() adds kLeftWidth and kTopHeight to place
// the folded logo, and resizeWindowByDefault() subtracts half of each when centring. Changing one
// moves those as well.
constexpr int kLeftWidth = 50;
constexpr int kTopHeight = 82;
constexpr int kBottomHeight = 21;
constexpr int kSideWidth = 84;
constexpr int kRightWidth = 13;
constexpr int kReferenceWidth = 1280;
constexpr int kAnimationMs = 200;

ClipWidget *newStrip(QWidget *parent)
{
    auto *strip = new ClipWidget(parent);
    strip->setAttribute(Qt::WA_TranslucentBackground);
    return strip;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : KivBaseWindow(parent)
{
    initMainWindowQrc();
    // With no factory installed the window still comes up: the centre is a plain widget, and the
    // view model, sidebar, logo panel, tray icon and push dialog stay null.
    const std::shared_ptr<MainWindowParts> parts = Installed<MainWindowParts>::get();
    if (parts)
        m_viewModel = parts->makeViewModel(*this);

    setMinimumSize(ModelProvider::getModel<RepositoryModel>()->defaultWindowSize());
    setWindowTitle(kTitle);
    connect(this, &QWidget::windowTitleChanged, this, &MainWindow::onWindowTitleChanged);
    connect(this, &KivBaseWindow::sigSizeChanging, this, &MainWindow::onSizeChanging);
    connect(QApplication::desktop(), &QDesktopWidget::resized, this, &MainWindow::onResized);

    createStrips(parts.get());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigFoldFriendList, this, &MainWindow::onFold);
    // Needs the strips and the side panel from createStrips(). The shadow does not exist yet,
    // which is why syncFloatGeometry() tests for it; createShadow() sets its own first geometry.
    onFold(false);

    createLogoPanel(parts.get());
    // While this is set, the first animate(true) that gets through shows the logo panel at full
    // size without an animation.
    m_firstSightPending
        = games->getHideMoreGames()
          && ModelProvider::getModel<RepositoryModel>()->lastGameId() == kLogoGameId;

    if (parts && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon = parts->makeTrayIcon(this);
        if (m_trayIcon)
            m_trayIcon->setVisible(true);
    }
    if (parts) {
        m_pushDialog = parts->makePushDialog();
        if (m_pushDialog)
            m_pushDialog->hide();
    }
    createShadow();

    // Comes last, so that whatever the view model reaches through this window during init() has
    // been built.
    if (m_viewModel)
        m_viewModel->init();
}

MainWindow::~MainWindow()
{
    // makePushDialog() is given no parent, so the window deletes the dialog itself. After
    // prepareForExit() the pointer is null and this does nothing.
    delete m_pushDialog;
}

void MainWindow::createStrips(MainWindowParts *parts)
{
    // Three rows by four columns. The top and bottom strips span columns 0 to 2; the middle row
    // holds the left strip, centre, side panel and, alone in column 3, the right strip.
    auto *body = new QWidget(this);
    m_grid = new QGridLayout(body);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    setCentralWidget(body);

    m_leftStrip = newStrip(body);
    m_leftStrip->setFixedWidth(kLeftWidth);
    m_topStrip = newStrip(body);
    m_topStrip->setFixedHeight(kTopHeight);
    m_bottomStrip = newStrip(body);
    m_bottomStrip->setFixedHeight(kBottomHeight);
    m_grid->addWidget(m_leftStrip, 1, 0);
    m_grid->addWidget(m_topStrip, 0, 0, 1, 3);
    m_grid->addWidget(m_bottomStrip, 2, 0, 1, 3);
    setLeftEdgeWidget(m_leftStrip);
    setTopEdgeWidget(m_topStrip);
    setEdgeWidget(m_bottomStrip);

    m_central = parts ? parts->makeCentralWindow(body) : nullptr;
    // Geometry code uses m_centralCell, which is never null after this line. Scene questions go to
    // m_central, which can be null and has to be checked.
    m_centralCell = m_central ? static_cast<QWidget *>(m_central) : new QWidget(body);
    m_grid->addWidget(m_centralCell, 1, 1);

    m_sidePanel = newStrip(body);
    m_sidePanel->setFixedWidth(kSideWidth);
    auto *sideLayout = new QHBoxLayout(m_sidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_friendsSidebar = parts ? parts->makeFriendsSidebar(m_sidePanel) : nullptr;
    if (m_friendsSidebar)
        sideLayout->addWidget(m_friendsSidebar);
    m_grid->addWidget(m_sidePanel, 1, 2);
    setRightEdgeWidget(m_sidePanel);

    m_rightStrip = newStrip(body);
    m_rightStrip->setFixedWidth(kRightWidth);
    m_grid->addWidget(m_rightStrip, 1, 3);
    setBottomEdgeWidget(m_rightStrip);

    // Entering one of these three strips schedules a repaint, and paintEvent() then works out the
    // window mask afresh.
    for (ClipWidget *strip : {m_leftStrip, m_topStrip, m_bottomStrip})
        connect(strip, &ClipWidget::sigEnter, this, &MainWindow::onClip);
}

void MainWindow::createLogoPanel(MainWindowParts *parts)
{
    // The panel is a child of the window, not of the grid's body, so no grid cell governs its
    // place and kLogoExpanded can be set on it directly in window coordinates.
    m_logoPanel = parts ? parts->makeLogoPanel(this) : nullptr;
    if (!m_logoPanel)
        return;
    // The panel owns the effect once it is set. It stays installed for good, and onAnimate() only
    // animates its opacity.
    m_logoOpacity = new QGraphicsOpacityEffect(m_logoPanel);
    m_logoOpacity->setOpacity(1);
    m_logoPanel->setGraphicsEffect(m_logoOpacity);
    m_logoPanel->hide();
    addCaptionWidget(m_logoPanel);
}

void MainWindow::createShadow()
{
    m_shadow = new QWidget(this);
    m_shadow->setObjectName(QStringLiteral("dialogEffectBackground"));
    m_shadow->setAttribute(Qt::WA_StyledBackground);
    // The border widths, 20 px above and below and 12 px at the sides, match the layout margins
    // below. Change them together, or the inner line no longer meets the edge of the shadow image.
    m_shadow->setStyleSheet(QStringLiteral("\n        #dialogEffectBackground {\n            "
                                           "border-image:url(:/png/icon/shadow/shadow.png) %1px "
                                           "%2px %1px %2px stretch stretch;\n        }\n    ")
                                .arg(20)
                                .arg(12));
    auto *layout = new QHBoxLayout(m_shadow);
    layout->setSpacing(0);
    layout->setContentsMargins(12, 20, 12, 20);
    auto *line = new QWidget(m_shadow);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("\n        border: 1px solid #993D3D3D;\n    "));
    layout->addWidget(line);
    m_shadow->setGeometry(MainWindowShape::shadowRect(floatWidgetGeometry()));
    m_shadow->lower();
}

// --- queries ---------------------------------------------------------------------------------

QRect MainWindow::widenedBySidePanel(QRect rect) const
{
    // onFold() sets "check" to true when the friends sidebar is hidden. With the sidebar showing,
    // the panel's 84 px count as content, so a centre 1000 px wide gives 1084. isHidden() looks at
    // the panel's own flag and so also works before the window is first shown.
    if (!m_sidePanel->property("check").toBool() && !m_sidePanel->isHidden())
        rect.setWidth(rect.width() + m_sidePanel->width());
    return rect;
}

QRect MainWindow::contentGeometry() const
{
    // Global screen coordinates, unlike floatWidgetGeometry(), which answers in the window's own.
    return widenedBySidePanel(
        QRect(m_centralCell->mapToGlobal(QPoint(0, 0)), m_centralCell->size()));
}

QRect MainWindow::floatWidgetGeometry() const
{
    // The cell's rect starts at (0, 0); the strip sizes shift it into the window. With strips of
    // 50 and 82 px, a 1000x600 cell becomes 1000x600 at (50, 82), before any widening.
    return widenedBySidePanel(
        m_centralCell->rect().translated(m_leftStrip->width(), m_topStrip->height()));
}

QWidget *MainWindow::logoPanel() const
{
    return m_logoPanel;
}

bool MainWindow::isLogoPanelShown() const
{
    // Asks for the panel's own hidden flag, so the answer stays true while the whole window is
    // hidden.
    return m_logoPanel && !m_logoPanel->isHidden();
}

bool MainWindow::isGameScene() const
{
    // Without a central window the answer is false, and callers such as isWebVisible() and
    // recordUiView() then treat the store as the current scene.
    return m_central && m_central->isGameScene();
}

bool MainWindow::isWebVisible(int webType) const
{
    // Type 0 is the store and type 1 the game page, which also needs page stage 4, the one the log
    // text in canPlayBackgroundVideo() calls StackedTypeGame. Another type logs an error and gives
    // false.
    bool visible = false;
    if (webType == 0) {
        visible = !isGameScene() && !isMinimized();
        SPDLOG_INFO("isWebVisible query store is Visible: {}", visible);
    } else if (webType == 1) {
        visible = isGameScene() && !isMinimized()
                  && ModelProvider::getModel<MyGamesModel>()->getGamePageStage() == 4;
        SPDLOG_INFO("isWebVisible query my game is Visible: {}", visible);
    } else {
        SPDLOG_ERROR("isWebVisible webtype param unacceptable");
    }
    return visible;
}

bool MainWindow::canPlayBackgroundVideo(int gameId) const
{
    SPDLOG_INFO("[cp] cef invoke canPlayBackgroundVideo with gameId {}", gameId);
    if (gameId == 0) {
        SPDLOG_ERROR("[cp] invalid game id");
        return false;
    }
    if (!isGameScene()) {
        SPDLOG_INFO("[cp] not on game page, return false, gameId {}", gameId);
        return false;
    }
    if (!ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
        SPDLOG_INFO("[cp] game is running, return false, gameId {}", gameId);
        return false;
    }
    if (windowState() & Qt::WindowMinimized) {
        SPDLOG_INFO("[cp] window is minimized, return false, gameId {}", gameId);
        return false;
    }
    const int stage = ModelProvider::getModel<MyGamesModel>()->getGamePageStage();
    if (stage != 4) {
        SPDLOG_INFO("[cp] game page state is not in ui::StackedType::StackedTypeGame, current is "
                    "in {}, return false, gameId {}",
                    stage, gameId);
        return false;
    }
    const int last = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    // Ids 81 and 1 count as the same game here: with 81 as the last game, a request for 1 compares
    // 1 with 1 and is allowed, while a request for 5 is refused.
    const auto volume = [](int id) {
        return id == 81 ? 1 : id;
    };
    const bool result = volume(last) == volume(gameId);
    SPDLOG_INFO("[cp] current game id is {}, return {}, request gameId {}", last, result, gameId);
    return result;
}

bool MainWindow::downloadToolApp(int toolAppId)
{
    SPDLOG_INFO("[td] will download tool app, tool app id: {}", toolAppId);
    return m_viewModel && m_viewModel->downloadToolApp(toolAppId);
}

// --- delegate --------------------------------------------------------------------------------

void MainWindow::prepareForExit()
{
    // Only the size of a normal window is kept, since a maximised or minimised one says nothing
    // about the size to restore. It is cut to the screen: 2000x1200 with 1920x1040 available is
    // stored as 1920x1040.
    if (!isMaximized() && !isMinimized()) {
        QSize size = this->size();
        if (const QScreen *screen = this->screen())
            size = size.boundedTo(screen->availableGeometry().size());
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        repository->setWindowDefaultSize(size);
        repository->setWindowSizeChanged(size);
    }
    // The icon is hidden at once because deleteLater() waits for the event loop. Clearing both
    // pointers makes a second call harmless and leaves the destructor nothing to delete.
    if (m_trayIcon) {
        m_trayIcon->setVisible(false);
        m_trayIcon->deleteLater();
    }
    m_trayIcon = nullptr;
    if (m_pushDialog)
        m_pushDialog->deleteLater();
    m_pushDialog = nullptr;
}

void MainWindow::animate(bool expand)
{
    // The logo panel belongs to one game and to the unmaximised window; in other cases the request
    // is dropped without a log line.
    if (isMaximized() || !m_logoPanel
        || ModelProvider::getModel<RepositoryModel>()->lastGameId() != kLogoGameId)
        return;
    if (expand && !m_logoPanel->isHidden()) {
        qWarning("MainWindow: already expand.");
        return;
    }
    if (!expand && m_logoPanel->isHidden()) {
        qWarning("MainWindow: already unexpand.");
        return;
    }
    const int stage = ModelProvider::getModel<MyGamesModel>()->getGamePageStage();
    // Stage 2 is only logged and then goes on like stage 4. In the remaining stages the panel may
    // fold but not expand: at stage 3, animate(false) folds it and animate(true) does nothing.
    if (stage == 2) {
        SPDLOG_WARN("animate: loading now.");
    } else if (stage != 4) {
        if (!expand)
            onAnimate(false);
        return;
    }
    if (m_firstSightPending && expand)
        onFirstSight();
    else
        onAnimate(expand);
}

void MainWindow::setRolledUp(bool rolledUp)
{
    // A maximised window gets false whatever was asked; setShownFlag() passes its value on
    // unchanged.
    KivBaseWindow::setShownFlag(!isMaximized() && rolledUp);
}

void MainWindow::setShownFlag(bool shown)
{
    KivBaseWindow::setShownFlag(shown);
}

void MainWindow::flipRollState(int gameId, bool rolled)
{
    // Expanding goes through the checks in animate(). Folding skips them, so the panel can also be
    // folded away when the window is maximised or the last game is a different one.
    if (rolled && gameId == kLogoGameId)
        animate(true);
    else
        onAnimate(false);
}

// --- slots -----------------------------------------------------------------------------------

void MainWindow::onClip()
{
    update();
}

void MainWindow::onFold(bool isFold)
{
    // isFold true shows the sidebar, false hides it. In a normal window the side panel stays as an
    // empty strip when the sidebar goes; only a maximised window gives up that space too.
    if (m_friendsSidebar)
        m_friendsSidebar->setHidden(!isFold);
    // Must be set before syncFloatGeometry(), because widenedBySidePanel() reads it to decide on
    // the float width.
    m_sidePanel->setProperty("check", !isFold);
    m_sidePanel->setHidden(isMaximized() && !isFold);
    syncFloatGeometry();
}

void MainWindow::onAnimate(bool expand)
{
    if (!m_logoPanel || expand == m_logoPanel->isVisible())
        return;
    const int centralWidth = m_centralCell->width();
    // The folded logo follows a centred column of 1280 px. A centre 1480 px wide gives x = 100, so
    // the folded panel sits at (150, 180); at 1280 px or less x is 32 and it sits at (82, 180).
    const int x = centralWidth > kReferenceWidth ? (centralWidth - kReferenceWidth) / 2 : 32;
    const QRect folded(x + kLeftWidth, kTopHeight + 98, 136, 56);
    auto *geometry = new QPropertyAnimation(m_logoPanel, "geometry");
    geometry->setDuration(kAnimationMs);
    geometry->setStartValue(expand ? folded : kLogoExpanded);
    geometry->setEndValue(expand ? kLogoExpanded : folded);
    auto *opacity = new QPropertyAnimation(m_logoOpacity, "opacity");
    opacity->setDuration(kAnimationMs);
    opacity->setStartValue(expand ? 0 : 1);
    opacity->setEndValue(expand ? 1 : 0);
    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(geometry);
    group->addAnimation(opacity);
    // When folding, the panel is hidden only at the end, or the fade would not be seen. The
    // update() lets paintEvent() set the mask again with animationIdle back to true.
    connect(group, &QAbstractAnimation::finished, this, [this, expand] {
        if (!expand && m_logoPanel)
            m_logoPanel->hide();
        m_animationIdle = true;
        update();
    });
    // Cleared before show(), so paints during the animation already pass animationIdle as false to
    // MainWindowShape.
    m_animationIdle = false;
    m_logoPanel->show();
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindow::onFirstSight()
{
    // Used up even when there is no panel, so later expansions take the animated way.
    m_firstSightPending = false;
    if (!m_logoPanel)
        return;
    m_logoPanel->show();
    m_logoPanel->setGeometry(kLogoExpanded);
    // Sets the flag without the maximised check of setRolledUp(); animate() has already turned a
    // maximised window away before it comes here.
    KivBaseWindow::setShownFlag(true);
    update();
}

void MainWindow::onWindowTitleChanged(const QString &title)
{
    // Ends the recursion: the setWindowTitle() below emits windowTitleChanged again, and that
    // second call arrives with kTitle.
    if (title == kTitle)
        return;
    SPDLOG_ERROR("MainWindow: window title changed to {}, we will restore last state.",
                 title.toStdString());
    setWindowTitle(kTitle);
}

void MainWindow::onResized()
{
    // Growing by one pixel each way brings a resizeEvent() and with it a new sync of floats and
    // shadow. The size is read when the timer fires, and a very coarse timer makes the 300 ms
    // approximate.
    QTimer::singleShot(300, Qt::VeryCoarseTimer, this, [this] { resize(size() + QSize(1, 1)); });
}

void MainWindow::onSizeChanging(QSize size)
{
    if (isMaximized() || isMinimized())
        return;
    SPDLOG_INFO("size width {}, height {}", size.width(), size.height());
    // The screen and its size are read here, on the GUI thread; the pool task only compares and
    // writes.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QSize available = screen->availableSize();
    Runner::runInThreadPool([this, size, available] {
        // A size that does not fit is dropped whole, not cut down as in prepareForExit(): with
        // 1920x1040 available, 1920x1080 leaves the stored size as it was.
        if (!size.isValid() || size.width() > available.width()
            || size.height() > available.height())
            return;
        SPDLOG_INFO("reg size width {}, height {}", size.width(), size.height());
        // Keeps two of these pool tasks from writing the size at the same time.
        QMutexLocker lock(&m_sizeMutex);
        ModelProvider::getModel<RepositoryModel>()->setWindowSizeChanged(size);
    });
}

// --- window operations -----------------------------------------------------------------------

std::optional<QPoint> MainWindow::smallScreenTopLeft(const QRect &available, const QSize &minimum)
{
    // One dimension too small is enough. For a minimum of 1000x700, an area of 1920x650 at (0, 40)
    // gives (0, 40); an area of exactly 1000x700 still fits and gives nothing.
    if (available.width() >= minimum.width() && available.height() >= minimum.height())
        return std::nullopt;
    return available.topLeft();
}

void MainWindow::restoreAndActivate()
{
    // A minimised window keeps its maximised bit, so one that was maximised before comes back
    // maximised and not at its normal size.
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    activateWindow();
    raise();
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Below the minimum size the window cannot fit, so its top left corner is pinned to the area
    // and clamping is skipped. A maximised window is not moved, as its place is set by the system.
    if (const auto corner = smallScreenTopLeft(available, minimumSize())) {
        SPDLOG_INFO("restoreAndActivate: the available area {}x{} is below the minimum, the "
                    "window keeps it at the area's corner",
                    available.width(), available.height());
        if (!isMaximized())
            move(*corner);
        return;
    }
    MainWindowGeometry::clampToCurrentScreen(screen);
}

void MainWindow::resizeWindowByDefault()
{
    // Resizing a maximised window would restore it.
    if (isMaximized()) {
        SPDLOG_INFO("resizeWindowByDefault: maximised, left alone");
        return;
    }
    QSize size = ModelProvider::getModel<RepositoryModel>()->windowSizeChanged();
    // No usable stored size: the current one takes its place for the steps below.
    if (!size.isValid()) {
        size = this->size();
        SPDLOG_INFO("1 size width {}, size height {}", size.width(), size.height());
    }
    // Asking for two different sizes in turn, here and after the repaint, makes a real size change
    // happen even when the window already has the stored size.
    resize(size + QSize(1, 1));
    SPDLOG_INFO("resizeWindowByDefault, geometry w {}, h {}, x {}, y {}", width(), height(), x(),
                y());
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all this is an invalid rect: contains() is false and the method returns
    // before fitting and centring.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.contains(geometry()))
        repaint();
    resize(size - QSize(1, 1));
    if (!available.isValid())
        return;
    if (available.width() < size.width() || available.height() < size.height()) {
        size = size.boundedTo(available.size());
        SPDLOG_INFO("2 size width {}, size height {}", size.width(), size.height());
        resize(size);
    }
    // For 1280x800 in a 1920x1040 area at (0, 0), dx is 320 - 25 + 42 = 337 and dy is 120 - 41 =
    // 79. If the window fills the area, dy would be -41; std::max holds it at 0 so the top edge
    // does not leave the screen.
    const int dx = (available.width() - size.width()) / 2 - kLeftWidth / 2 + 42;
    const int dy = (available.height() - size.height()) / 2 - kTopHeight / 2;
    move(available.x() + std::max(dx, 0), available.y() + std::max(dy, 0));
    update(rect());
}

void MainWindow::comeForward()
{
    if (isMinimized())
        restoreAndActivate();
    else
        activateWindow();
    flashTopmost();
}

void MainWindow::flashTopmost()
{
    // Changing a window flag hides a visible widget, so show() has to follow each change. This
    // attribute keeps those show() calls from taking the focus and is cleared only after the
    // second one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    // The topmost hint goes away on the next turn of the event loop, which leaves the window
    // raised but not permanently above others.
    QTimer::singleShot(0, this, [this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    });
}

// --- events ----------------------------------------------------------------------------------

void MainWindow::syncFloatGeometry()
{
    // One rectangle, in window coordinates, serves both the listeners of sigSyncPos and the
    // shadow, so the two cannot drift apart.
    const QRect floats = floatWidgetGeometry();
    emit ModelProvider::getModel<MyGamesModel>()->sigSyncPos(floats);
    if (m_shadow)
        m_shadow->setGeometry(MainWindowShape::shadowRect(floats));
}

void MainWindow::recordUiView()
{
    ModelProvider::getModel<BehaviorModel>()->clientUiView(isGameScene() ? "mygame" : "store");
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    // Built on the first paint and then kept. If the image yields no mask, the next paint tries
    // again, and meanwhile the plain kLogoExpanded rectangle stands in for the logo's outline.
    if (m_logoMask.isNull()) {
        m_logoMask
            = QPixmap(kLogoPath)
                  .scaled(kLogoExpanded.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .mask();
    }
    MainWindowShape::Inputs in;
    in.window = rect();
    // Top, left and side are passed as their own rects starting at (0, 0), so they carry sizes
    // only. Bottom and right are passed with their position in the grid's body.
    in.top = m_topStrip->rect();
    in.left = m_leftStrip->rect();
    in.side = m_sidePanel->rect();
    in.bottom = m_bottomStrip->geometry();
    in.right = m_rightStrip->geometry();
    in.topHidden = m_topStrip->isHidden();
    in.leftHidden = m_leftStrip->isHidden();
    in.bottomHidden = m_bottomStrip->isHidden();
    in.rightVisible = m_rightStrip->isVisible();
    in.sidebarVisible = m_friendsSidebar && m_friendsSidebar->isVisible();
    in.logo = m_logoMask.isNull() ? QRegion(kLogoExpanded) : QRegion(m_logoMask);
    in.logoShown = m_logoPanel && m_logoPanel->isVisible();
    in.shadow = MainWindowShape::shadowRect(floatWidgetGeometry());
    in.maskAllowed = maskAllowed();
    in.animationIdle = m_animationIdle;
    in.maximized = isMaximized();
    // No shape means an unmasked window; clearMask() is needed then, as a mask set by an earlier
    // paint would otherwise stay.
    if (const auto shape = MainWindowShape::mask(in))
        setMask(*shape);
    else
        clearMask();
    KivBaseWindow::paintEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    KivBaseWindow::resizeEvent(event);
    syncFloatGeometry();
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Done on the first show only. winId() creates the native window if there is none yet, and the
    // relaunch command needs that handle.
    if (!m_shownOnce) {
        m_shownOnce = true;
        syncFloatGeometry();
        recordUiView();
        Util::AppIdentity::applyRelaunchCommand(winId());
    }
    KivBaseWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    KivBaseWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const int state = int(windowState());
    const QScreen *own = screen();
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Full screen can be refused depending on whether the window is on a screen other than the
    // primary one. setWindowState() brings a nested changeEvent(), which the guard marks; this
    // outer call then returns because its `state` still holds the old bits.
    if (MainWindowShape::dropsFullScreen(state, own && primary && own != primary,
                                         m_stateChangeGuard)) {
        m_stateChangeGuard = true;
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        m_stateChangeGuard = false;
        return;
    }
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    emit hub->sigWindowState(state);
    const MainWindowShape::StateReaction reaction = MainWindowShape::stateReaction(state);
    for (const std::string &line : reaction.lines)
        SPDLOG_INFO("{}", line);
    // An empty showMaximize means there is nothing to announce, which differs from announcing
    // false.
    if (reaction.showMaximize)
        emit hub->sigWindowShowMaximize(*reaction.showMaximize);
    if (reaction.recordView)
        recordUiView();
}

void MainWindow::onNonClientPress()
{
    if (m_central)
        m_central->focusToolBar();
}
