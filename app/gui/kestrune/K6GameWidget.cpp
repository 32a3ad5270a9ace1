/*
 * Builds the page in two layers, the QML background over the whole widget and a native column
 * placed in that background's own content layout. The constructor creates the column, the sign-in
 * tip and the reservation helper before it runs the view model's setup, because setup can already
 * call back through the delegate methods. From then on model signals carrying a game id, the
 * delegate calls and the show and hide hooks drive the page. Child widgets are raw pointers owned
 * by their Qt parents, while the view model and the game actions are held by shared pointers.
 */
#include "K6GameWidget.h"

#include "ArrowTip.h"
#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "GameMenuButtons.h"
#include "GameRegularModel.h"
#include "GameUtil.h"
#include "Installed.h"
#include "K6BackgroundWidget.h"
#include "KivCountDownWidget.h"
#include "KivMainViewManager.h"
#include "KivQrCodeInstructionsWidget.h"
#include "KivSocialsWidget.h"
#include "LevelAndContent.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ReservationTips.h"
#include "UserSessionModel.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

K6GameWidget::K6GameWidget(int gameId, QWidget *parent)
    : GameWidgetBase(parent)
    , m_gameId(gameId)
    , m_viewModel(std::make_shared<K6GameWidgetViewModel>(this))
    , m_gameUtil(std::make_shared<GameUtil>(gameId))
{
    m_gameUtil->initConnections();
    const auto games = ModelProvider::getModel<MyGamesModel>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_background
        = new K6BackgroundWidget(this, {{QStringLiteral("gameId"), QString::number(gameId)}});
    outer->addWidget(m_background);
    const auto [tips, colour] = games->getGamePageBottomTips(gameId);
    // An empty text creates no label, so m_warningLine stays null and resizeEvent has to test it.
    if (!tips.empty()) {
        m_warningLine = new QLabel(QString::fromStdString(tips), this);
        m_warningLine->setObjectName(QStringLiteral("gameWarnningTip"));
        m_warningLine->setAlignment(Qt::AlignCenter);
        // The model's colour becomes the background, and the text colour is fixed. The selector
        // repeats the object name set above, odd spelling included, so changing only one of the
        // two would drop the style.
        m_warningLine->setStyleSheet(
            QStringLiteral(
                "#gameWarnningTip{background:%1; border: none; line-height: 18px; color: %2}")
                .arg(QString::fromStdString(colour), QStringLiteral("#969696")));
        QFont font = m_warningLine->font();
        font.setPixelSize(12);
        m_warningLine->setFont(font);
        // The label is in no layout, so it is placed by hand as a strip 30 pixels high; at a
        // height of 700 it starts at y = 670. resizeEvent repeats this geometry.
        m_warningLine->setGeometry(0, height() - 30, width(), 30);
    }
    m_mainLayout = m_background->contentLayout();
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setSizeConstraint(QLayout::SetMaximumSize);
    // The leading stretch takes the spare width and so pushes the column added next to the right
    // side.
    m_mainLayout->addStretch(1);
    buildRightColumn();

    m_qrCodeTip
        = newArrowTipKind1(kivTr("after-checking-log-in-using-mobile-account-by-default"), this);
    // The size is fixed first, since the position below is computed from the tip's width.
    m_qrCodeTip->setFixedSize(m_qrCodeTip->sizeHint());
    m_qrCodeTip->move(qrCodeTipPosition(size(), m_qrCodeTip->width()));
    m_qrCodeTip->hide();
    connect(m_qrCodeTip, &ArrowTip::sigClose, this, [this] {
        m_qrCodeTip->hide();
        ModelProvider::getModel<RepositoryModel>()->setSwitchAccountTipsClosed(m_gameId);
    });
    // After the tip exists: the page's panel asks for it while its QML loads.
    connect(games.get(), &MyGamesModel::sigSetQrCodeTipsVisible, this,
            [this](int id, bool visible) {
                // The signal carries the id of the game it concerns, so a request for another game
                // leaves this tip alone.
                if (id == m_gameId)
                    m_qrCodeTip->setVisible(visible);
            });

    m_reservationTips = new ReservationTips(this, &ReservationTips::whileMainWindowFree);
    m_reservationTips->createForReservations();
    // Setup comes after the column, the tip and the reservation helper exist: it may emit
    // sigRolledUp, which reaches animateLogo before setup returns.
    m_viewModel->setup(gameId);
    m_reservationTips->followNotifications();
    connect(games.get(), &MyGamesModel::sigShowQrCodeQuestionWindow, this,
            &K6GameWidget::onShowQrCodeQuestionWindow);
}

K6GameWidget::~K6GameWidget() = default;

// Fills the column from top to bottom: the links row, the level panel, a stretch, then a container
// of fixed height that the stretch holds at the bottom. It needs m_background and m_mainLayout and
// runs once, from the constructor. The starting top margin follows the model's roll state, 72 when
// rolled up and 114 otherwise, and rollContent later compares against these same two values.
void K6GameWidget::buildRightColumn()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool rolledUp = games->isRolledUp();
    // Matches what animateLogo leaves behind: no logo while the banner is rolled up.
    m_background->qmlShowLogo(!rolledUp);
    m_rightColumn = new QVBoxLayout();
    m_rightColumn->setContentsMargins(0, rolledUp ? kColumnTopUp : kColumnTopDown, 0, 0);
    m_rightColumn->setSpacing(0);
    m_mainLayout->addLayout(m_rightColumn);

    auto *linksRow = new QHBoxLayout();
    linksRow->setSpacing(8);
    linksRow->setContentsMargins(0, 0, 0, 0);
    // The shell's button that opens the game's menu; the title's menu click presses it.
    m_menuButton = Installed<GameMenuButtons>::current()->make(m_gameId, m_background->quickWidget());
    // Without a button from the shell the row holds only the social links, and menuButton()
    // returns null to its callers.
    if (m_menuButton) {
        linksRow->addWidget(m_menuButton);
        connect(games.get(), &MyGamesModel::sigT559AnimateMenuClick, m_menuButton,
                &QAbstractButton::click);
    }
    auto *socials = new KivSocialsWidget(m_background->quickWidget(),
                                         {{QStringLiteral("gameId"), QString::number(m_gameId)}});
    socials->setFixedHeight(36);
    linksRow->addWidget(socials);
    m_rightColumn->addLayout(linksRow);
    m_rightColumn->setAlignment(linksRow, Qt::AlignRight);
    m_rightColumn->addSpacing(12);
    m_rightColumn->addWidget(new LevelAndContent(m_gameId, m_background->quickWidget()), 0,
                             Qt::AlignRight);
    m_rightColumn->addStretch(1);

    auto *container = new QWidget(m_background->quickWidget());
    container->setFixedHeight(152);
    container->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);

    auto *stateArea = new QWidget(container);
    stateArea->setObjectName(QStringLiteral("myGameWidgetGameStateContainerWidget"));
    stateArea->setStyleSheet(
        QStringLiteral("#myGameWidgetGameStateContainerWidget{background: transparent;}"));
    auto *stateLayout = new QVBoxLayout(stateArea);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->setSpacing(0);
    stateLayout->addSpacing(2);
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    // Row 0 contains only an empty layout, but its minimum height keeps 62 pixels free above the
    // download tip in row 1.
    grid->setRowMinimumHeight(0, 62);
    auto *emptyRow = new QHBoxLayout();
    emptyRow->setSpacing(20);
    grid->addLayout(emptyRow, 0, 1, Qt::AlignRight);
    // The dashes stand in the text until setDownloadTipTime supplies the first number of minutes.
    m_downloadTip = new RightArrowTip(downloadTipText(QStringLiteral("--")), stateArea);
    m_downloadTip->hide();
    grid->addWidget(m_downloadTip, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    stateLayout->addLayout(grid);
    connect(m_downloadTip, &RightArrowTip::sigLogin, this,
            [] { emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLogin(); });
    // Closing also sets the repository's channel-tips mark, which the view model tests before it
    // shows the tip for a later download.
    connect(m_downloadTip, &RightArrowTip::sigClose, this, [this] {
        m_downloadTip->hide();
        ModelProvider::getModel<RepositoryModel>()->setChannelTips();
    });
    containerLayout->addWidget(stateArea, 0, Qt::AlignRight);
    auto *countdown = new KivCountDownWidget(m_gameId, container);
    countdown->hide();
    containerLayout->addWidget(countdown);
    m_rightColumn->addWidget(container, 0, Qt::AlignRight | Qt::AlignVCenter);
}

// The minutes are put into the translated sentence first. The outer arg call then fills both
// places in one pass, so a percent sign inside the first text is not taken for a place marker.
QString K6GameWidget::downloadTipText(const QString &minutes) const
{
    return QStringLiteral("%1 <a href=\"about:blank\">%2</a>")
        .arg(kivTr("game-is-downloading-tip").arg(minutes), kivTr("login-from-tips"));
}

// Centres a content width of 1200 but never goes below 40: a width of 1600 gives 200, while 1280
// and anything narrower give 40.
int K6GameWidget::sideMargin(int width)
{
    return std::max(40, (width - 1200) / 2);
}

// For a page of 1600 by 900 and a tip 300 wide, x starts at 1600 - 300 - 318 = 982. The side
// margin is 200, so x moves left by 140 to 842, and y is 817. At a width of 1320 the margin is
// exactly 60 and nothing is shifted.
QPoint K6GameWidget::qrCodeTipPosition(const QSize &page, int tipWidth)
{
    const int margin = sideMargin(page.width());
    int x = page.width() - tipWidth - 318;
    if (margin > 60)
        x -= margin - 60;
    return {x, page.height() - 83};
}

void K6GameWidget::resizeEvent(QResizeEvent *event)
{
    GameWidgetBase::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    if (m_warningLine)
        m_warningLine->setGeometry(0, height() - 30, width(), 30);
    const int margin = sideMargin(width());
    m_mainLayout->setContentsMargins(margin, 0, margin, 0);
    // The tip is not in a layout either, so it has to follow each change of size by hand.
    m_qrCodeTip->move(qrCodeTipPosition(size(), m_qrCodeTip->width()));
}

// Both hooks run from the page's own show and hide events (GameWidgetBase).
void K6GameWidget::whenShow()
{
    // The refresh starts on each show, ahead of the guard below, which skips the rest on a
    // repeated show.
    m_viewModel->startRefresh();
    if (m_shownOnce)
        return;
    // Set before the window is tested, so a show that fails that test also counts as this cycle's
    // first; whenHide clears the flag.
    m_shownOnce = true;
    const MainWindow *main = getMainWindow();
    if (!main || !main->isGameScene() || main->isMinimized())
        return;
    emit ModelProvider::getModel<MyGamesModel>()->sigGameVisible(m_gameId, true);
    // A zero delay lets the current show event finish before the tips are revised.
    if (m_reservationTips->revisionPending())
        QTimer::singleShot(0, m_reservationTips, &ReservationTips::revise);
    checkUninstallRequest();
}

// Acts on an uninstall request left as a flag in the repository. If the button is in its start
// state, the uninstall confirmation follows after a short delay; in any other state the request is
// handed to GameRegularModel at once and a notice opens after the same delay.
void K6GameWidget::checkUninstallRequest()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository->uninstallFlag(m_gameId))
        return;
    // Removed before anything is opened, so one request is acted on once even if the page is shown
    // again.
    repository->removeUninstallFlag(m_gameId);
    // The timer holds only a weak pointer: it does not prolong the life of the game actions and
    // does nothing once they are gone.
    const std::weak_ptr<GameUtil> util = m_gameUtil;
    if (m_gameUtil->buttonState() == GameUtil::GameStateStart) {
        QTimer::singleShot(kUninstallDelayMs, this, [util] {
            if (const auto locked = util.lock())
                locked->onConfirmUninstall();
        });
        return;
    }
    ModelProvider::getModel<GameRegularModel>()->createUninstallFileForServer(m_gameId);
    QTimer::singleShot(kUninstallDelayMs, this, [] {
        auto *notice = new ConfirmDialogVersion3(
            kivTr("uninstall-tips"), kivTr("uninstall-tips-content"), true, getMainWindow());
        // open() returns at once and no one keeps the pointer, so the dialog has to delete itself
        // when closed.
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->open();
    });
}

// The invisible signal is emitted even if the matching show returned before its visible one, so a
// receiver can get false without a preceding true.
void K6GameWidget::whenHide()
{
    m_viewModel->stopRefresh();
    m_shownOnce = false;
    emit ModelProvider::getModel<MyGamesModel>()->sigGameVisible(m_gameId, false);
}

void K6GameWidget::setDownloadTipVisible(bool show)
{
    m_downloadTip->setVisible(show);
}

void K6GameWidget::setDownloadTipTime(int minutes)
{
    setLinkText(m_downloadTip, downloadTipText(QString::number(minutes)));
}

// Moves the column's top margin between 114 and 72. Several model signals lead here for the same
// roll, so a request whose target margin is already reached returns without a second animation.
void K6GameWidget::rollContent(bool isUp)
{
    const int target = isUp ? kColumnTopUp : kColumnTopDown;
    QMargins margins = m_rightColumn->contentsMargins();
    if (margins.top() == target)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setObjectName(QStringLiteral("k6RollAnimation"));
    animation->setDuration(kRollMs);
    animation->setStartValue(isUp ? kColumnTopDown : kColumnTopUp);
    animation->setEndValue(target);
    // Only the top margin changes; the others are read back at each step.
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        QMargins current = m_rightColumn->contentsMargins();
        current.setTop(value.toInt());
        m_rightColumn->setContentsMargins(current);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Rolling up hides the logo before the content moves. Rolling down moves the content first and
// shows the logo 200 ms later. A page that is not the repository's last game ignores both.
void K6GameWidget::animateLogo(bool isUp)
{
    if (ModelProvider::getModel<RepositoryModel>()->lastGameId() != m_gameId)
        return;
    if (isUp) {
        m_background->qmlShowLogo(false);
        m_background->qmlContentOffset(false);
        return;
    }
    m_background->qmlContentOffset(true);
    QTimer::singleShot(kLogoDelayMs, this, [this] { m_background->qmlShowLogo(true); });
}

void K6GameWidget::onShowQrCodeQuestionWindow(int gameId)
{
    if (gameId != m_gameId)
        return;
    // The window's parent is the main window, so it may be destroyed apart from this page; the
    // QPointer then reads as null and a new one is made.
    if (m_qrCodeInstructions) {
        m_qrCodeInstructions->showWindow();
    } else {
        m_qrCodeInstructions = new KivQrCodeInstructionsWidget(getMainWindow());
        m_qrCodeInstructions->setObjectName(QStringLiteral("KivQrCodeInstructionsWidget"));
        m_qrCodeInstructions->show();
    }
    ModelProvider::getModel<RepositoryModel>()->setQrCodeQuestionWindowDisplayed(gameId);
}
