/*
 * Assembles one edition's page and acts as the hands of its view model. The constructor nests the
 * background, a shadow and the content column, fills the column with the logo, top bar, game
 * buttons and tip, and only then starts the view model. From there control runs one way: the view
 * model listens to the shared models and calls the delegate methods here, which show, hide or
 * animate widgets. User clicks go to the view model, to a dialog or from one child widget to
 * another.
 */
#include "T8GameWidget.h"

#include "T8ContextMenu.h"
#include "T8PathSelectWidget.h"
#include "TarnfellResources.h"
#include "background/T8BackgroundWidget.h"
#include "dialog/T8LogoWidget.h"
#include "dialog/T8WebDialogs.h"
#include "progress/T8Progress.h"
#include "progress/T8ProgressInfo.h"
#include "state/T8GameStateWidget.h"
#include "volume/T8VolumeButton.h"

#include "ArrowTip.h"
#include "ControlStyle.h"
#include "KivSocialsWidget.h"
#include "LauncherConfig.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ReservationTips.h"
#include "svgbutton/KivButtons.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Top margins of the content column in its two resting states; rolling() animates between them.
constexpr int kRolledUpMargin = 48;
constexpr int kUnrolledMargin = 90;
// Shared by newArea() and resizeEvent(), so that both areas stop growing at the same width.
constexpr int kMaxContentWidth = 1280;

// Without a parent the layout has no owner until the caller adds it to another layout or widget.
QVBoxLayout *newColumn(QWidget *parent = nullptr)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The area is created parentless and gets its parent when setupSelf() adds it to the content
// column.
QWidget *newArea()
{
    auto *area = new QWidget;
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->setContentsMargins(40, 0, 40, 0);
    area->setMaximumWidth(kMaxContentWidth);
    return area;
}

} // namespace

// The order matters. setupSelf() creates m_bottomLayout, which then takes the progress strip, and
// the view model's init() comes after both because it connects signals whose handlers call back
// into the strip, the tip and the buttons. Until init() the view model merely stores the delegate
// pointer.
T8GameWidget::T8GameWidget(int edition, int gameId, QWidget *parent)
    : GameWidgetBase(parent)
    , m_viewModel(std::make_shared<T8GameWidgetViewModel>(this))
    , m_edition(edition)
    , m_gameId(gameId)
{
    initTarnfellResources();
    m_reservationTips = new ReservationTips(this, &ReservationTips::whileMainWindowFree);
    SPDLOG_INFO("[t8] init t8 game widget, game id {}", gameId);
    setupSelf();
    m_progress = new T8Progress(m_edition, this);
    // The hidden strip keeps its space in the column, so showing it does not push the areas above
    // it upwards.
    Util::setRetainSizeWhenHidden(m_progress, true);
    m_progress->hide();
    m_bottomLayout->addWidget(m_progress);
    m_reservationTips->createForReservations();
    m_viewModel->init(m_edition, m_gameId);

    m_reservationTips->followNotifications();
}

// The two dialogs have no parent widget, so these pointers are what frees them. The view model
// goes while the child widgets still exist: it holds a plain pointer to this page, and once it is
// gone its connections end and the weak pointers in its callbacks no longer lock.
T8GameWidget::~T8GameWidget()
{
    SPDLOG_DEBUG("[t8] ~T8GameWidget");
    m_informationDialog.reset();
    m_guideDialog.reset();
    m_viewModel.reset();
}

// Builds the frame from the outside in: page, background, shadow, content column. The setup calls
// at the end fill layouts created here, so they have to stay last.
void T8GameWidget::setupSelf()
{
    auto *pageLayout = newColumn(this);
    SPDLOG_INFO("video render: use cpu render");
    auto *background = new T8BackgroundWidget(m_edition, this);
    connect(background, &T8BackgroundWidget::sigBgVideoPlayed, this,
            &T8GameWidget::onBgVideoPlayed);
    pageLayout->addWidget(background);

    auto *overBackground = newColumn(background);
    auto *shadow = new QWidget(background);
    shadow->setObjectName(QStringLiteral("topShadowWidget"));
    shadow->setStyleSheet(
        QStringLiteral("#topShadowWidget{background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 rgba(0,0,0,191), stop:0.12 rgba(0,0,0,77), stop:0.25 rgba(0,0,0,0), "
                       "stop:1 rgba(0,0,0,0)); min-height: 180px;}"));
    overBackground->addWidget(shadow);
    auto *shadowLayout = newColumn(shadow);
    auto *content = new QWidget(shadow);
    shadowLayout->addWidget(content);
    m_contentLayout = newColumn(content);
    // rolling() reacts to changes only, so the state at the time the page is built must be read
    // here.
    const bool rolledUp = ModelProvider::getModel<MyGamesModel>()->isRolledUp();
    m_contentLayout->setContentsMargins(0, rolledUp ? kRolledUpMargin : kUnrolledMargin, 0, 0);
    m_contentLayout->setAlignment(Qt::AlignHCenter);

    m_upperArea = newArea();
    auto *upperRow = new QHBoxLayout(m_upperArea);
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->setSpacing(0);
    m_leftLayout = newColumn();
    m_leftLayout->setContentsMargins(0, 20, 0, 0);
    m_rightLayout = newColumn();
    m_rightLayout->setContentsMargins(0, 24, 0, 0);
    upperRow->addLayout(m_leftLayout);
    upperRow->addStretch(1);
    upperRow->addLayout(m_rightLayout);

    m_lowerArea = newArea();
    auto *lowerRow = new QHBoxLayout(m_lowerArea);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->setSpacing(0);
    m_lowerLeftRow = new QHBoxLayout;
    m_lowerLeftRow->setSpacing(20);
    lowerRow->addLayout(m_lowerLeftRow);
    lowerRow->addStretch(1);
    auto *buttonColumn = newColumn();
    // The stretch pushes the fixed-height button area to the bottom of the lower area.
    buttonColumn->addStretch(1);
    m_gameButtonArea = new QWidget(m_lowerArea);
    m_gameButtonArea->setFixedHeight(176);
    auto *areaLayout = newColumn(m_gameButtonArea);
    m_gameButtonLayout = newColumn();
    areaLayout->addLayout(m_gameButtonLayout);
    buttonColumn->addWidget(m_gameButtonArea);
    lowerRow->addLayout(buttonColumn);

    m_bottomLayout = newColumn();
    // The upper area, the gap and the lower area share spare height equally; the bottom layout has
    // no stretch and takes just what its content needs.
    m_contentLayout->addWidget(m_upperArea, 1, Qt::AlignHCenter);
    m_contentLayout->addStretch(1);
    m_contentLayout->addWidget(m_lowerArea, 1, Qt::AlignHCenter);
    m_contentLayout->addLayout(m_bottomLayout);

    setupLogo();
    setupTopBar();
    setupGameButton();
    setupArrowTips();
}

// The stem picks three images, as every %1 is replaced: "info" gives info_normal.png,
// info_hover.png and info_press.png. A new stem needs all three in the resources.
QPushButton *T8GameWidget::newDialogButton(const QString &stem)
{
    auto *button = new QPushButton(m_upperArea);
    button->setFixedSize(90, 36);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:none;image: url(:/tarnfell/icon/tarnfell/%1_normal.png)}"
                       "QPushButton:hover{image: url(:/tarnfell/icon/tarnfell/%1_hover.png)}"
                       "QPushButton:pressed{image: url(:/tarnfell/icon/tarnfell/%1_press.png)}")
            .arg(stem));
    return button;
}

// Creates the dialog at the first click and reuses it afterwards. The first click creates and
// shows it, a second click while it is open only raises it, and a click after closing shows the
// same object again. The template is defined in this source file, so it can be instantiated only
// from here.
template<class Dialog>
void T8GameWidget::showKeptDialog(std::shared_ptr<Dialog> &dialog, const char *logLine)
{
    SPDLOG_INFO("{}", logLine);
    if (!dialog)
        dialog = std::make_shared<Dialog>(nullptr);
    if (dialog->isVisible())
        dialog->raise();
    else
        dialog->showDialog();
}

void T8GameWidget::setupLogo()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new T8LogoWidget(m_edition, m_upperArea));
    // Editions 1 and 2 get the logo alone; their m_infoButton and m_guideButton stay null.
    if (m_edition == 0 || m_edition == 3) {
        row->addSpacing(20);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(16);
        m_infoButton = newDialogButton(QStringLiteral("info"));
        m_guideButton = newDialogButton(QStringLiteral("guide"));
        buttons->addWidget(m_infoButton);
        buttons->addWidget(m_guideButton);
        row->addLayout(buttons);
        connect(m_infoButton, &QPushButton::clicked, this,
                [this] { showKeptDialog(m_informationDialog, "[t8] click info button"); });
        connect(m_guideButton, &QPushButton::clicked, this,
                [this] { showKeptDialog(m_guideDialog, "[t8] click guide button"); });
    }
    m_leftLayout->addLayout(row);
}

void T8GameWidget::setupTopBar()
{
    auto *bar = new QWidget(m_upperArea);
    bar->setFixedHeight(36);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_volumeButton = new T8VolumeButton(m_edition, bar);
    m_volumeButton->setFixedSize(36, 36);
    // Stays hidden until the background reports through onBgVideoPlayed() that a video plays.
    m_volumeButton->hide();
    layout->addWidget(m_volumeButton, 0, Qt::AlignRight);
    layout->addWidget(new T8ContextMenu(m_gameId, bar));
    // The social links are looked up by the game id that belongs to the edition, while the menu
    // button beside them uses the page's own m_gameId.
    const int editionGame = LauncherConfig::gameIdForEdition(m_edition);
    auto *socials
        = new KivSocialsWidget(this, {{QStringLiteral("gameId"), QString::number(editionGame)}});
    socials->setFixedHeight(36);
    layout->addWidget(socials, 0, Qt::AlignRight);
    m_rightLayout->addWidget(bar, 0, Qt::AlignRight | Qt::AlignTop);
}

// Stacks the path box, the switch button and the state button from top to bottom, aligned to the
// lower right, and ties the path box and the state button to each other.
void T8GameWidget::setupGameButton()
{
    m_gameButtonLayout->setSpacing(22);
    m_gameButtonLayout->setAlignment(Qt::AlignBottom);
    m_pathSelect = new T8PathSelectWidget(LauncherConfig::gameIdForEdition(m_edition), this);
    // Created without a parent and hidden at once, so it cannot appear as a window of its own;
    // adding it to the layout below gives it its parent.
    m_switchToNewButton = new T8SwitchToNewButton(nullptr, {});
    m_switchToNewButton->hide();
    m_stateWidget = new T8GameStateWidget(m_edition, this);
    m_gameButtonLayout->addWidget(m_pathSelect, 0, Qt::AlignRight);
    m_gameButtonLayout->addWidget(m_switchToNewButton, 0, Qt::AlignRight);
    m_gameButtonLayout->addWidget(m_stateWidget, 0, Qt::AlignRight);

    // Accepting the path passes the action on to the state button instead of starting anything
    // here, so there is a single way into it. A rejected dialog (code 0) changes nothing.
    connect(m_pathSelect, &T8PathSelectWidget::clicked, this, [this](int dialogCode) {
        SPDLOG_INFO("[t8] click PathSelectWidget with dialogCode {}, which 0: rejected and 1: "
                    "accepted",
                    dialogCode);
        if (dialogCode == 1)
            m_stateWidget->animateClick();
    });
    connect(m_switchToNewButton, &QPushButton::clicked, this, [this] {
        SPDLOG_INFO("[t8] click SwitchToNewButton");
        m_viewModel->onSwitchToNewButtonClicked();
    });
    // The path box has served its purpose once the state button is clicked, whatever state the
    // button is in.
    connect(m_stateWidget, &T8GameStateWidget::clicked, this, [this] {
        SPDLOG_INFO("[t8] click game state button");
        m_pathSelect->hide();
    });
}

// The tip lies outside the layouts, at a fixed position in the button area, and therefore takes no
// space from the buttons.
void T8GameWidget::setupArrowTips()
{
    m_qrCodeTips = new QWidget(m_gameButtonArea);
    auto *layout = new QHBoxLayout(m_qrCodeTips);
    constexpr int kRightMargin = 66;
    layout->setContentsMargins(0, 0, kRightMargin, 0);
    ArrowTip *tip = newArrowTipKind1(kivTr("after-checking-log-in-using-mobile-account-by-default"),
                                     m_qrCodeTips);
    tip->setStyleSheet(QStringLiteral("font-family: FZBeiWeiKaiShu-S19"));
    tip->setFixedHeight(tip->sizeHint().height());
    layout->addWidget(tip);
    // 290 wide, masked to the tip and one pixel; a longer text in the client's language and font
    // widens it, so that the tip's close button never covers its text.
    constexpr int kWidth = 290;
    constexpr int kHeight = 38;
    // A hint of 200 keeps the minimum: 290 - 66 = 224, so the widget is 290 wide. A hint of 300
    // wins over 224 and makes the widget 366 wide.
    const int tipWidth = std::max(kWidth - kRightMargin, tip->sizeHint().width());
    m_qrCodeTips->setFixedSize(tipWidth + kRightMargin, kHeight);
    // Cuts off the empty right margin, so that mouse events there reach the buttons beneath. With
    // a tip of 224 the mask is 225 wide.
    m_qrCodeTips->setMask(QRegion(0, 0, tipWidth + 1, kHeight));
    m_qrCodeTips->move(0, 74);
    m_qrCodeTips->raise();
    m_qrCodeTips->hide();
    const int editionGame = LauncherConfig::gameIdForEdition(m_edition);
    // Closing the tip by hand is also recorded in the repository model under the edition's game,
    // unlike the hiding done by hideTipsAndSwitchButton().
    connect(tip, &ArrowTip::sigClose, this, [this, editionGame] {
        SPDLOG_INFO("[t8] close binging account tips");
        m_qrCodeTips->hide();
        ModelProvider::getModel<RepositoryModel>()->setSwitchAccountTipsClosed(editionGame);
    });
    // The model is shared between pages, so the handler has to drop signals meant for another
    // game.
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigSetQrCodeTipsVisible,
            this, [this, editionGame](int gameId, bool visible) {
                if (gameId == editionGame)
                    m_qrCodeTips->setVisible(visible);
            });
}

void T8GameWidget::whenShow()
{
    if (m_stateWidget)
        m_stateWidget->whenShow();
}

void T8GameWidget::whenHide()
{
    if (m_stateWidget)
        m_stateWidget->whenHide();
}

// The revision is postponed to the next turn of the event loop, when this show event has been
// handled. With the tips object as receiver, the call is dropped if that object is gone by then.
void T8GameWidget::showEvent(QShowEvent *event)
{
    GameWidgetBase::showEvent(event);
    if (m_reservationTips->revisionPending())
        QTimer::singleShot(0, m_reservationTips, &ReservationTips::revise);
}

// The areas are added with a horizontal alignment, which would leave them at their preferred
// width, so their width is set by hand. A page 1000 wide gives areas of 1000, one 1920 wide gives
// 1280, centred.
void T8GameWidget::resizeEvent(QResizeEvent *event)
{
    GameWidgetBase::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    const int width = qMin(event->size().width(), kMaxContentWidth);
    m_upperArea->setFixedWidth(width);
    m_lowerArea->setFixedWidth(width);
}

void T8GameWidget::onBgVideoPlayed(bool play)
{
    SPDLOG_INFO("[t8] show play bg video {}", play);
    m_volumeButton->setVisible(play);
}

// ---- delegate ----

int T8GameWidget::contentTopMargin() const
{
    // Read from the live layout, so during an animation the value lies between the two resting
    // margins.
    return m_contentLayout->contentsMargins().top();
}

// Does nothing when the margin already has its target value, so repeated signals for the same
// state start no animation. Rolling up runs from 90 to 48 within 200 ms, unrolling from 48 to 90.
void T8GameWidget::rolling(bool isUp)
{
    SPDLOG_INFO("[t8] rolling up {}", isUp);
    const int target = isUp ? kRolledUpMargin : kUnrolledMargin;
    if (contentTopMargin() == target)
        return;
    // No property is named, so the valueChanged handler applies each step. The layout is the
    // animation's parent as well as its target, so an unfinished animation goes away with it.
    auto *animation = new QPropertyAnimation(m_contentLayout, QByteArray(), m_contentLayout);
    animation->setDuration(200);
    animation->setStartValue(isUp ? kUnrolledMargin : kRolledUpMargin);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_contentLayout->setContentsMargins(0, value.toInt(), 0, 0);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The extras are set from the edition's current download state before the strip changes
// visibility, so it does not appear with outdated ones. This happens on hiding too.
void T8GameWidget::showProgressBar(bool show)
{
    SPDLOG_INFO("[t8] show progress bar {}", show);
    const bool done = LauncherConfig::instanceOf(m_edition)->isExtendDownloadDone();
    m_progress->setExtrasHidden(done, done);
    m_progress->setVisible(show);
}

void T8GameWidget::resetProgressInfo()
{
    m_progress->info()->clearTexts();
}

void T8GameWidget::hideTipsAndSwitchButton()
{
    m_qrCodeTips->hide();
    m_switchToNewButton->hide();
}

void T8GameWidget::showSwitchToNewButton(bool show)
{
    SPDLOG_INFO("[t8] show SwitchToNewbutton {}", show);
    m_switchToNewButton->setVisible(show);
}
