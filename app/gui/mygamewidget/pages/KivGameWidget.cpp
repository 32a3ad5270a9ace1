/*
 * Builds one game's page in the launcher, with logo, banners and news on the left and check boxes,
 * path selectors and the state button on the right, and keeps it in step with the shared models.
 * The constructor fixes the order: widgets are built first, then the view model gets the game id,
 * then the page connects to the models. Model signals carry a game id, and handlers drop those
 * meant for another game. The view model calls back through the setter methods near the end. An
 * edition page holds two state widgets in a stack, and the stack's index decides which one
 * receives clicks, overlays and show or hide calls.
 */
#include "KivGameWidget.h"

#include "DownloadTipsStack.h"
#include "PageTimings.h"

#include "KivBackgroundWidget.h"
#include "ReservationTips.h"

#include "ArrowTip.h"
#include "ControlStyle.h"
#include "svgbutton/GamePageButtons.h"
#include "KivCountDownWidget.h"
#include "KivGameLogoWidget.h"
#include "KivGameStateWidget.h"
#include "KivImagesWidget.h"
#include "KivMainActivityWidget.h"
#include "news/KivNewsWidget.h"
#include "KivQuickAccessWidget.h"
#include "KivRepositionButton.h"
#include "KivSocialsWidget.h"
#include "LayoutUtil.h"
#include "LevelAndContent.h"
#include "PathAndVolumeSelectWidget.h"
#include "PathSelectWidget.h"
#include "SlideView.h"
#include "VolumeSelectView.h"
#include "volume/VolumeButton.h"
#include "webview/LeftViewContainer.h"

#include "GameRepositionModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "Installed.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Top margins of the two columns in the rolled-up and rolled-down positions; rolling() animates
// between them and also compares against them to tell which position the page is in.
constexpr int kRolledUpTop = 72;
constexpr int kRolledDownTop = 114;
// The two heights differ by 66 px, the same 66 px that updateStateSpaceItemHeight() puts above the
// state button. Change one and the other has to follow, or the button shifts within its area when
// the height switches.
constexpr int kStateAreaHeight = 170;
constexpr int kStateAreaTallHeight = 236;
constexpr int kBottomTipsHeight = 24;
// The downloading tip counts at most this many seconds.
constexpr int kMaxTimeLeftShown = 999;

// Sets margins and spacing to zero because Qt otherwise takes both from the style. With a widget,
// the layout is installed on it; without one it stays loose until the caller adds it to another
// layout, as buildPathColumn() leaves to its caller.
QVBoxLayout *zeroVBox(QWidget *widget = nullptr)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout *zeroHBox(QWidget *widget = nullptr)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Takes up spare width but never shrinks below 25 px. One on each side of a widget centres it, as
// in the startup parameter row. The layout it is added to owns it.
QSpacerItem *expandingHSpacer()
{
    return new QSpacerItem(25, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}

// A widget holds a single graphics effect: setGraphicsEffect() takes ownership and deletes an
// earlier one, so this can't be combined with another effect on the same widget.
void addShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 200));
    widget->setGraphicsEffect(shadow);
}

// Returns a translation key, not text to show; the caller passes it through kivTr(). Games without
// a case of their own get the default key.
const char *accountTipKey(int gameId)
{
    switch (gameId) {
    case 42:
        return "after-checking-log-in-119";
    case 63:
        return "after-checking-log-in-using-mobile-account-v2";
    default:
        return "after-checking-log-in-using-mobile-account-by-default";
    }
}

// The news refresh interval the client configuration gives, in ms; 0 or less means the default,
// since a 0 ms repeating timer would ask for the record without pause.
int newsRefreshIntervalMs()
{
    // A configured 30 gives 30000 ms; 0 or -5 falls back to the value a default-constructed record
    // carries.
    const int seconds
        = ModelProvider::getModel<MiscModel>()->clientConfig().game_library_activity_news_sync;
    return (seconds > 0 ? seconds : ClientConfigRecord().game_library_activity_news_sync) * 1000;
}

} // namespace

// The view model has to exist before setupSelf(), which connects the reposition button to it and
// asks it whether to show that row. setGameId() has to come after setupSelf(), since it may roll
// the banner up at once and so needs both columns in place.
KivGameWidget::KivGameWidget(int gameId, QWidget *parent)
    : GameWidgetBase(parent)
    , m_gameId(gameId)
    , m_params{{QStringLiteral("gameId"), QString::number(gameId)}}
    , m_viewModel(std::make_shared<KivGameWidgetViewModel>(this))
    , m_reservationTips(new ReservationTips(this))
{
    setupSelf();
    m_reservationTips->createForReservations();
    m_viewModel->setGameId(m_gameId);
    connectModels();
}

KivGameWidget::~KivGameWidget()
{
    qDebug() << "~KivGameWidget";
}

bool KivGameWidget::isEditionPage() const
{
    return isV63Game(m_gameId);
}

// Nests background, shadow, frame and content, each filling its parent, with 40 px spacers at the
// sides and the content capped at 1200 px. The bottom tips are made after the background because a
// later sibling is stacked above an earlier one in Qt.
void KivGameWidget::setupSelf()
{
    SPDLOG_INFO("video render: use cpu render");
    auto *pageLayout = zeroVBox(this);
    auto *background = new KivBackgroundWidget(this, m_params);
    pageLayout->addWidget(background);
    auto *backgroundLayout = zeroVBox(background);

    auto *shadow = new QWidget(background);
    shadow->setObjectName(QStringLiteral("topShadowWidget"));
    shadow->setStyleSheet(QStringLiteral(
        "#topShadowWidget{background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgba(0, 0, 0, 191), stop:0.12 rgba(0, 0, 0, 77), stop:0.25 rgba(0, 0, 0, 0), "
        "stop:1 rgba(0, 0, 0, 0)); height: 180px;}"));
    backgroundLayout->addWidget(shadow);
    auto *shadowLayout = zeroVBox(shadow);

    auto *frame = new QWidget(shadow);
    shadowLayout->addWidget(frame);
    auto *frameLayout = zeroHBox(frame);
    frameLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Maximum, QSizePolicy::Minimum));
    auto *content = new QWidget(frame);
    content->setObjectName(QStringLiteral("m_contentWidget"));
    content->setStyleSheet(QStringLiteral("#m_contentWidget{background-color: transparent;}"));
    content->setMaximumWidth(1200);
    frameLayout->addWidget(content);
    frameLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Maximum, QSizePolicy::Minimum));

    auto *mainRow = zeroHBox(content);
    buildLeftColumn(mainRow);
    buildRightColumn(mainRow);
    buildBottomTips();
    // The tips lie over the page's bottom edge: the columns end above them.
    if (m_bottomTips)
        mainRow->setContentsMargins(0, 0, 0, kBottomTipsHeight);
}

// Leaves m_bottomTips null when the model has no text for the game, and the other users of the
// label test for that. The label is in no layout, so the geometry set here holds only until the
// first resize, after which resizeEvent() keeps it at the bottom edge.
void KivGameWidget::buildBottomTips()
{
    const auto [text, colour] = ModelProvider::getModel<MyGamesModel>()->getGamePageBottomTips(m_gameId);
    if (text.empty())
        return;
    m_bottomTips = new QLabel(this);
    m_bottomTips->setObjectName(QStringLiteral("gameWarnningTip"));
    // Both values go in through one arg() call, so a percent sign inside the configured colour
    // can't be mistaken for the second placeholder.
    m_bottomTips->setStyleSheet(
        QStringLiteral("#gameWarnningTip{background:%1; border: none; line-height: 18px; color: %2}")
            .arg(QString::fromStdString(colour), QStringLiteral("#969696")));
    QFont font;
    font.setPixelSize(12);
    font.setFamilies(fontFamilies());
    m_bottomTips->setFont(font);
    m_bottomTips->setText(QString::fromStdString(text));
    m_bottomTips->setAlignment(Qt::AlignCenter);
    m_bottomTips->setGeometry(0, height() - kBottomTipsHeight, width(), kBottomTipsHeight);
}

// There are two forms. With the "v2" activities style a single web container fills the space below
// the logo and the method returns early, so the banner, news and quick access widgets are not
// created. Otherwise these three are stacked at fixed sizes.
void KivGameWidget::buildLeftColumn(QHBoxLayout *row)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    auto *column = new QWidget;
    column->setFixedWidth(450);
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(column, 0, Qt::AlignLeft);
    m_leftColumn = new QVBoxLayout(column);
    m_leftColumn->setContentsMargins(0, kRolledDownTop, 0, 0);
    m_leftColumn->setSpacing(10);
    m_leftColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *logo = new KivGameLogoWidget(this, m_params);
    // The logo keeps its place in the layout while hidden, so what lies below it doesn't jump up.
    Util::setRetainSizeWhenHidden(logo, true);
    logo->addLogoLabel(QSize(200, 100), Qt::AlignLeft | Qt::AlignVCenter);
    m_leftColumn->addWidget(logo, 0, Qt::AlignTop);

    if (games->getActivitiesAndNewsWebviewDisplayStyle(m_gameId) == "v2") {
        m_leftColumn->addWidget(new LeftViewContainer(m_gameId), 1, Qt::AlignLeft);
        return;
    }
    QWidget *banner = nullptr;
    if (games->getBannersDisplayStyle(m_gameId) == "v2")
        banner = new SlideView(m_gameId);
    else
        banner = new KivImagesWidget(this, m_params);
    banner->setFixedSize(400, 225);
    m_leftColumn->addWidget(banner, 0, Qt::AlignTop);
    // Without banners, the stretch takes the free height and pushes news and quick access towards
    // the bottom of the column, and the 69 px added last keep them clear of its end.
    const bool noBanners = games->getBanners(m_gameId).empty();
    if (noBanners)
        m_leftColumn->addStretch(1);
    m_news = new KivNewsWidget(this, m_params);
    m_news->setFixedWidth(400);
    m_leftColumn->addWidget(m_news, 0, Qt::AlignTop);
    m_quickAccess = new KivQuickAccessWidget(this, m_params);
    m_quickAccess->setFixedSize(400, 24);
    m_leftColumn->addWidget(m_quickAccess, 0, Qt::AlignTop);
    if (noBanners)
        m_leftColumn->addSpacing(69);
}

// Fills the column from top to bottom, so the order of the calls is the order on screen. The
// option rows and the edition container add themselves to m_rightColumn, which therefore has to
// exist and belong to the page's row before they are built.
void KivGameWidget::buildRightColumn(QHBoxLayout *row)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setContentsMargins(0, games->isRolledUp() ? kRolledUpTop : kRolledDownTop, 0, 0);
    m_rightColumn->setSpacing(0);
    row->addLayout(m_rightColumn);

    buildHeaderRow();
    m_rightColumn->addItem(Util::createFixedVSpacer(12, 25));
    m_rightColumn->addWidget(new LevelAndContent(m_gameId), 0, Qt::AlignRight);
    m_rightColumn->addItem(Util::createVSpacer(25));
    auto *activity = new KivMainActivityWidget(this, m_params);
    activity->setObjectName(QStringLiteral("myGameWidgetGameDescWidget"));
    m_rightColumn->addWidget(activity, 0, Qt::AlignRight);
    buildOptionRows();
    m_rightColumn->addItem(Util::createFixedVSpacer(7, 25));
    if (isEditionPage())
        buildEditionContainer();

    // Has to be set before buildStateArea(), because building the stacked state pages already
    // sizes their spacers from m_tall. An edition page whose channel edition is not installed
    // starts at 236 px, the rest at 170 px.
    m_tall = isEditionPage() && games->isChannelVolumeNotInstalled(m_gameId);
    m_rightBottom = new QWidget;
    m_rightBottom->setFixedHeight(m_tall ? kStateAreaTallHeight : kStateAreaHeight);
    m_rightBottom->setStyleSheet(QStringLiteral("\n\t\tbackground-color: transparent;\n\t"));
    m_rightColumn->addWidget(m_rightBottom, 0, Qt::AlignRight | Qt::AlignTop);
    auto *bottomLayout = zeroVBox(m_rightBottom);
    bottomLayout->setAlignment(Qt::AlignRight | Qt::AlignTop);
    buildStateArea(bottomLayout);
    m_countDown = new KivCountDownWidget(m_gameId, this);
    bottomLayout->addWidget(m_countDown, 0, Qt::AlignRight);
    m_countDown->hide();

    showVolumeSelect(isEditionPage() && games->isV63VolumeInstalled(m_gameId));
}

void KivGameWidget::buildHeaderRow()
{
    // The row spans the column and keeps its buttons at the right: the socials' size hint does
    // not follow the links they add once built.
    auto *header = new QWidget;
    header->setFixedHeight(36);
    m_rightColumn->addWidget(header, 0, Qt::AlignTop);
    auto *headerLayout = zeroHBox(header);
    headerLayout->setSpacing(8);
    headerLayout->addStretch(1);
    // A game without a background video gets no volume button; m_volumeButton stays null and
    // onVolumeControl() then does nothing.
    if (!ModelProvider::getModel<MyGamesModel>()->getBackgroundVideo(m_gameId).empty()) {
        m_volumeButton = new VolumeButton(m_gameId);
        m_volumeButton->setFixedSize(36, 36);
        headerLayout->addWidget(m_volumeButton, 0, Qt::AlignRight);
    }
    auto *socials = new KivSocialsWidget(this, m_params);
    socials->setFixedHeight(36);
    headerLayout->addWidget(socials, 0, Qt::AlignRight);
}

// Hands back the row as the result and its layout through the pointer, and appends the row to the
// right column at once. The reposition row is shown and hidden as a whole, while in the other two
// rows only the check box inside is.
QWidget *KivGameWidget::newOptionRow(QHBoxLayout **layout)
{
    auto *row = new QWidget;
    row->setAttribute(Qt::WA_TranslucentBackground);
    // Only the row itself: the locate button inside keeps its own looks.
    row->setObjectName(QStringLiteral("gamePageOptionRow"));
    row->setStyleSheet(QStringLiteral("#gamePageOptionRow{background-color: transparent;}"));
    *layout = zeroHBox(row);
    (*layout)->setAlignment(Qt::AlignRight);
    (*layout)->addSpacing(12);
    m_rightColumn->addWidget(row);
    return row;
}

void KivGameWidget::buildOptionRows()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();

    QHBoxLayout *autoOpenLayout = nullptr;
    newOptionRow(&autoOpenLayout);
    m_autoOpen = new TitleCheckBox(kivTr("auto-open-game"));
    // The user's stored choice wins over the game's default. The box is set before stateChanged is
    // connected: the other way round, a default of true would emit the signal and be saved as if
    // the user had chosen it.
    m_autoOpen->setChecked(repository->hasAutoRunAfterDownload(m_gameId)
                               ? repository->autoRunAfterDownload(m_gameId)
                               : games->getOptAutoLaunchAfterDlDefault(m_gameId));
    m_autoOpen->hide();
    addShadow(m_autoOpen);
    connect(m_autoOpen, &QCheckBox::stateChanged, this, [this](int state) {
        ModelProvider::getModel<RepositoryModel>()->setAutoRunAfterDownload(m_gameId,
                                                                            state == Qt::Checked);
    });
    autoOpenLayout->addWidget(m_autoOpen, 0, Qt::AlignRight);
    autoOpenLayout->addItem(Util::createFixedHSpacer(70, 25));

    QHBoxLayout *startupLayout = nullptr;
    newOptionRow(&startupLayout);
    startupLayout->addItem(expandingHSpacer());
    auto *inner = new QWidget;
    inner->setFixedWidth(290);
    auto *innerLayout = zeroHBox(inner);
    innerLayout->addItem(expandingHSpacer());
    m_startupParam = new TitleCheckBox(
        QString::fromStdString(games->getOptionalStartupParam(m_gameId).title), inner);
    // Set before the connection below for the same reason as the auto-open box: loading the stored
    // value must not write it back.
    m_startupParam->setChecked(repository->optionStartupParam(m_gameId));
    m_startupParam->hide();
    addShadow(m_startupParam);
    connect(m_startupParam, &QCheckBox::stateChanged, this, [this](int state) {
        ModelProvider::getModel<RepositoryModel>()->setOptionStartupParam(m_gameId,
                                                                         state == Qt::Checked);
    });
    innerLayout->addWidget(m_startupParam);
    innerLayout->addItem(expandingHSpacer());
    startupLayout->addWidget(inner);

    QHBoxLayout *repositionLayout = nullptr;
    m_repositionRow = newOptionRow(&repositionLayout);
    m_repositionButton = new KivRepositionButton(nullptr, m_params);
    repositionLayout->addWidget(m_repositionButton, 0, Qt::AlignRight);
    repositionLayout->addItem(Util::createFixedHSpacer(49, 25));
    connect(m_repositionButton, &KivRepositionButton::clicked, m_viewModel.get(),
            &KivGameWidgetViewModel::onRepositeGame);
    updateRepositionRow();
}

// Only edition pages come here; elsewhere m_volumeContainer and m_volumeSelect stay null, which
// the methods using them check.
void KivGameWidget::buildEditionContainer()
{
    m_volumeContainer = new QWidget;
    auto *layout = zeroVBox(m_volumeContainer);
    m_volumeSelect = new VolumeSelectView(m_gameId, nullptr);
    layout->addWidget(m_volumeSelect, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addItem(Util::createFixedVSpacer(7, 25));
    m_rightColumn->addWidget(m_volumeContainer);
    // Game 1 is on stack page 1 and the other edition on page 0. The handler needs m_stateStack
    // and, through setTall(), m_rightBottom; both are created after this connection, so the
    // selector must not emit before the right column is complete.
    connect(m_volumeSelect, &VolumeSelectView::selectChanged, this, [this](int gameId) {
        m_stateStack->setCurrentIndex(gameId == 1 ? 1 : 0);
        setTall(false);
    });
}

// Lays out a grid with the button row in the right-hand cell, spanning both rows, and the download
// tips to its left in the second row. The first row's minimum height of 62 px is what pushes the
// tips down. connectStateArea() comes last because it uses the widgets made by the calls before
// it.
void KivGameWidget::buildStateArea(QBoxLayout *into)
{
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("myGameWidgetGameStateContainerWidget"));
    container->setStyleSheet(QStringLiteral(
        "#myGameWidgetGameStateContainerWidget{\n         background: transparent;\n     }"));
    into->addWidget(container, 0, Qt::AlignRight);
    auto *containerLayout = zeroVBox(container);
    containerLayout->addItem(Util::createFixedVSpacer(2, 25));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setAlignment(Qt::AlignRight);
    grid->setRowMinimumHeight(0, 62);
    containerLayout->addLayout(grid);

    auto *buttonRow = zeroHBox();
    buttonRow->setAlignment(Qt::AlignTop);
    buttonRow->addLayout(buildPathColumn());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isChannelGameNotInstalled(m_gameId) && !games->isMainButtonLimited(m_gameId))
        buttonRow->addSpacing(20);
    buildAccountTip(buttonRow);
    buttonRow->addSpacing(8);
    buildStateWidgets(buttonRow);
    grid->addLayout(buttonRow, 0, 1, 2, 1, Qt::AlignRight);

    buildTipsStack(grid);
    connectStateArea();
}

// Creates exactly one of the two path selectors: m_pathAndVolumeSelect on an edition page,
// m_pathSelect on the others. Later code tests the pointers to tell the two kinds of page apart,
// so keep one of them null.
QBoxLayout *KivGameWidget::buildPathColumn()
{
    auto *column = zeroVBox();
    if (isEditionPage()) {
        column->addItem(Util::createFixedVSpacer(3, 25));
        m_pathAndVolumeSelect = new PathAndVolumeSelectWidget(m_gameId, this);
        column->addWidget(m_pathAndVolumeSelect);
        column->addStretch(1);
        column->addItem(Util::createFixedVSpacer(66, 25));
    } else {
        column->addSpacing(2);
        m_pathSelect = new PathSelectWidget(m_gameId, this);
        column->addWidget(m_pathSelect);
        column->addStretch(1);
    }
    return column;
}

// The tip starts hidden and appears on sigSetQrCodeTipsVisible while the path selector is hidden.
// Closing it also records the fact in the repository under this game's id.
void KivGameWidget::buildAccountTip(QBoxLayout *row)
{
    m_accountTip = newArrowTipKind0(kivTr(accountTipKey(m_gameId)), nullptr);
    m_accountTip->setFixedHeight(m_accountTip->sizeHint().height());
    row->addWidget(m_accountTip, 0, Qt::AlignRight | Qt::AlignTop);
    m_accountTip->hide();
    connect(m_accountTip, &ArrowTip::sigClose, this, [this] {
        m_accountTip->hide();
        ModelProvider::getModel<RepositoryModel>()->setSwitchAccountTipsClosed(m_gameId);
    });
}

// A plain page gets one state widget and no stack. An edition page gets one for itself and one for
// its partner: game 1 is paired with 81, any other id with 1. On the page of 81, for instance, the
// partner widget is for 1.
void KivGameWidget::buildStateWidgets(QBoxLayout *row)
{
    m_stateWidget = new KivGameStateWidget(this, m_params);
    if (!isEditionPage()) {
        row->addWidget(m_stateWidget, 0, Qt::AlignRight);
        return;
    }
    const int otherId = m_gameId == 1 ? 81 : 1;
    m_otherStateWidget
        = new KivGameStateWidget(this, {{QStringLiteral("gameId"), QString::number(otherId)}});
    KivGameStateWidget *first = m_gameId == 1 ? m_stateWidget : m_otherStateWidget;
    KivGameStateWidget *second = m_gameId == 1 ? m_otherStateWidget : m_stateWidget;
    m_stateStack = createStackedLayout();
    // Page 0 holds the edition that is not game 1 and page 1 holds game 1, whichever of the two
    // this page belongs to. shownStateWidget(), isSecondVolumeShown() and the selector's handler
    // all rely on this order.
    m_stateStack->addWidget(newStatePage(second, &m_stateSpacers[0]));
    m_stateStack->addWidget(newStatePage(first, &m_stateSpacers[1]));
    m_stateStack->setCurrentIndex(
        ModelProvider::getModel<RepositoryModel>()->v63CurrentVolume() == 1 ? 1 : 0);
    row->addLayout(m_stateStack);
    updateStateSpaceItemHeight();
}

// Puts an empty spacer above the state widget and hands it back so that
// updateStateSpaceItemHeight() can resize it later. The page's layout owns the spacer.
QWidget *KivGameWidget::newStatePage(KivGameStateWidget *state, QSpacerItem **spacer)
{
    auto *page = new QWidget;
    auto *layout = zeroVBox(page);
    *spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addItem(*spacer);
    layout->addWidget(state);
    layout->addItem(Util::createVSpacer(25));
    return page;
}

void KivGameWidget::buildTipsStack(QGridLayout *grid)
{
    auto *updatingLayout = new QVBoxLayout;
    updatingLayout->addItem(Util::createFixedVSpacer(15, 25));
    m_tipsStack = new DownloadTipsStack(updatingLayout, {});
    for (const auto closed : {&DownloadTipsStack::sigDownloadingClosed,
                              &DownloadTipsStack::sigUpdatingClosed})
        connect(m_tipsStack, closed, this, &KivGameWidget::refreshRegLimitOverlay);
    grid->addWidget(m_tipsStack, 1, 0, Qt::AlignRight | Qt::AlignTop);
}

// Needs every widget of the state area in place. Both state widgets report limit changes here, but
// the partner is null on a plain page and is skipped.
void KivGameWidget::connectStateArea()
{
    MyGamesModel *games = ModelProvider::getModel<MyGamesModel>().get();
    connect(games, &MyGamesModel::sigPrepareDownloadPackageInfo, this, [this](int gameId) {
        if (gameId != m_gameId)
            return;
        if (m_pathAndVolumeSelect) {
            m_pathAndVolumeSelect->hide();
            showVolumeSelect(true);
        } else {
            m_pathSelect->hide();
        }
        // Lets the layout changes queued by the hide and show above take effect before the overlay
        // is refreshed. Other queued events run in here too, so don't carry model state read
        // earlier across this call.
        QApplication::processEvents();
        refreshRegLimitOverlay();
    });
    connect(games, &MyGamesModel::sigSetQrCodeTipsVisible, this, [this](int gameId, bool visible) {
        // The cast gives both branches a common type, since the two selectors are different
        // classes. isHidden() asks whether the selector itself was hidden; !isVisible() would also
        // be true whenever the page as a whole is off screen.
        QWidget *selector = m_pathAndVolumeSelect ? static_cast<QWidget *>(m_pathAndVolumeSelect)
                                                  : m_pathSelect;
        if (gameId == m_gameId && selector->isHidden())
            m_accountTip->setVisible(visible);
    });
    connect(games, &MyGamesModel::sigDownloadCheckStatus, this, &KivGameWidget::onDownloadCheck);

    for (KivGameStateWidget *state : {m_stateWidget, m_otherStateWidget}) {
        if (!state)
            continue;
        connect(state, &KivGameStateWidget::buttonCheckLimitStatus, this, [this] {
            QApplication::processEvents();
            refreshRegLimitOverlay();
        });
        connect(state, &KivGameStateWidget::sigUpdateRegLimitStatus, this,
                &KivGameWidget::refreshRegLimitOverlay);
    }
    // Edition pages return early because they have no m_pathSelect. Disabling the button hides the
    // selector, but enabling it brings the selector back only for a channel game that is not
    // installed and whose main button is not limited; otherwise it stays as it was.
    connect(m_stateWidget, &KivGameStateWidget::sigUpdateButtonDisableStatus, this,
            [this](int gameId, bool disable) {
                if (gameId != m_gameId || isEditionPage())
                    return;
                const auto games = ModelProvider::getModel<MyGamesModel>();
                if (disable)
                    m_pathSelect->hide();
                else if (games->isChannelGameNotInstalled(gameId)
                         && !games->isMainButtonLimited(gameId))
                    m_pathSelect->show();
            });
    connect(ModelProvider::getModel<GameRepositionModel>().get(),
            &GameRepositionModel::sigRepositionFinish, this, [this](int gameId, int code) {
                if (gameId == m_gameId && code != 0 && m_pathSelect)
                    m_pathSelect->hide();
            });

    // Shared by both kinds of selector. Results other than 1 are ignored; 1 refreshes the overlay
    // and then triggers the state widget on show, looked up at that moment because the stack may
    // have switched since the connection was made.
    const auto onPathConfirmed = [this](int dialogCode) {
        if (dialogCode != 1)
            return;
        refreshRegLimitOverlay();
        shownStateWidget()->animateClick();
    };
    if (m_pathAndVolumeSelect) {
        connect(m_pathAndVolumeSelect, &PathAndVolumeSelectWidget::clicked, this, onPathConfirmed);
        connect(m_pathAndVolumeSelect, &PathAndVolumeSelectWidget::showPathWidget, this,
                &KivGameWidget::setTall);
        connect(m_pathAndVolumeSelect, &PathAndVolumeSelectWidget::selectIndex, this,
                [this](int index) {
                    // The stack has two pages, so only 0 and 1 get through; an index of -1, for no
                    // selection, leaves the current page alone.
                    if (index >= 0 && index < m_stateStack->count())
                        m_stateStack->setCurrentIndex(index);
                });
    } else {
        connect(m_pathSelect, &PathSelectWidget::clicked, this, onPathConfirmed);
    }
}

// Which signal refreshes the reposition row depends on the channel's state when the page is built:
// a game's installed record once the channel is released, the tourist signal while only a channel
// game id is known. With neither, uninstalling is the one model signal that refreshes it.
void KivGameWidget::connectModels()
{
    m_reservationTips->followNotifications();
    applyInitialEditionChoice();

    MyGamesModel *games = ModelProvider::getModel<MyGamesModel>().get();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository->isChannelReleased()) {
        connect(games, &MyGamesModel::sigInstalledGame, this,
                [this](const CommonDataType::InstalledGame &game) {
                    if (game.app_id == m_gameId)
                        updateRepositionRow();
                });
    } else if (!repository->channelGameId().empty()) {
        connect(games, &MyGamesModel::sigTouristGame, this, [this] {
            const auto channel = ModelProvider::getModel<RepositoryModel>()->channelGameId();
            // The channel id is text; one that isn't a number converts to 0 and so matches no page
            // with a real id.
            if (QString::fromStdString(channel).toInt() == m_gameId)
                updateRepositionRow();
        });
    }
    connect(games, &MyGamesModel::sigUninstalled, this, [this](int gameId, int) {
        if (gameId == m_gameId)
            updateRepositionRow();
    });
    connect(games, &MyGamesModel::sigBackgroundVideoPlay, this, &KivGameWidget::onVolumeControl);
}

// Opens the page on the partner edition when that is the one being started and only it has its
// uninstall flag set. On the page of game 1, that means a startup id of 81, the flag set for 81
// and not set for 1; in other cases the selection stays as built.
void KivGameWidget::applyInitialEditionChoice()
{
    if (!m_volumeSelect)
        return;
    const int otherId = m_gameId == 1 ? 81 : 1;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const int startId = Installed<StartRequests>::current()->startupGameId();
    if (!repository->uninstallFlag(m_gameId) && repository->uninstallFlag(otherId)
        && startId == otherId)
        m_volumeSelect->switchTo(otherId);
}

void KivGameWidget::updateRepositionRow()
{
    m_repositionRow->setVisible(m_viewModel->shouldShowRepositionButton(m_gameId));
}

void KivGameWidget::refreshRegLimitOverlay()
{
    m_viewModel->refreshRegLimitOverlay();
}

void KivGameWidget::switchVolume(int gameId)
{
    if (m_volumeSelect)
        m_volumeSelect->switchTo(gameId);
}

// Page 0 of the stack is the edition other than game 1. The id is checked only for being an
// edition game, not for being this page's own, so either edition's id gives the same answer.
bool KivGameWidget::isSecondVolumeShown(int gameId) const
{
    return isV63Game(gameId) && m_stateStack && m_stateStack->currentIndex() == 0;
}

// Undoes the ordering of buildStateWidgets(). On the page of 81, index 1 gives the partner widget,
// which is game 1's, and index 0 gives m_stateWidget; on the page of 1 it is the reverse. Without
// a stack there is just the one widget.
KivGameStateWidget *KivGameWidget::shownStateWidget() const
{
    if (!m_stateStack)
        return m_stateWidget;
    return m_stateStack->currentIndex() == 1 ? (m_gameId == 1 ? m_stateWidget : m_otherStateWidget)
                                             : (m_gameId == 1 ? m_otherStateWidget : m_stateWidget);
}

// m_tall has to be stored first, since the spacer update reads it. On a plain page only the area's
// height changes.
void KivGameWidget::setTall(bool tall)
{
    m_tall = tall;
    m_rightBottom->setFixedHeight(tall ? kStateAreaTallHeight : kStateAreaHeight);
    updateStateSpaceItemHeight();
}

// Tall pages get 66 px above the button, as much as the area itself grows, so the space below the
// button stays the same: 236 - 66 = 170.
void KivGameWidget::updateStateSpaceItemHeight()
{
    if (!m_stateStack)
        return;
    const QSize size = m_tall ? QSize(1, 66) : QSize(0, 0);
    for (QSpacerItem *spacer : m_stateSpacers)
        spacer->changeSize(size.width(), size.height(), QSizePolicy::Minimum,
                           QSizePolicy::Minimum);
    // changeSize() alone doesn't move anything; the layout has to be invalidated and activated to
    // apply it. Both pages are done, so the hidden one is already right when the stack switches to
    // it.
    for (int index = 0; index < m_stateStack->count(); ++index) {
        QLayout *layout = m_stateStack->widget(index)->layout();
        layout->invalidate();
        layout->activate();
    }
}

void KivGameWidget::resizeEvent(QResizeEvent *event)
{
    GameWidgetBase::resizeEvent(event);
    if (event->size() != event->oldSize() && m_bottomTips)
        m_bottomTips->setGeometry(0, event->size().height() - kBottomTipsHeight,
                                  event->size().width(), kBottomTipsHeight);
}

// Repeated calls while the page is shown do nothing. The first real show only creates and starts
// the news timer; later ones ask for fresh news at once, because the timer stood still while the
// page was hidden, and then restart it.
void KivGameWidget::whenShow()
{
    if (m_shown)
        return;
    m_shown = true;
    shownStateWidget()->whenShow();
    refreshRegLimitOverlay();
    if (m_newsTimer) {
        m_viewModel->onRefreshTimeout();
        m_newsTimer->start();
        SPDLOG_INFO("not first showEvent, start timer gameId={}", m_gameId);
    } else {
        initNewsRefreshTimer();
        SPDLOG_INFO("first showEvent, init timer gameId={}", m_gameId);
    }
    // Runs the pending revision once control is back in the event loop, after the show is
    // finished. With the tips object as context, the call is dropped if that object is destroyed
    // first.
    if (m_reservationTips->revisionPending())
        QTimer::singleShot(0, m_reservationTips, &ReservationTips::revise);
}

// Clears m_shown so that the next whenShow() runs in full, and stops the timer so that a hidden
// page asks for no news. The timer is kept, and its existence is how whenShow() recognises a later
// show.
void KivGameWidget::whenHide()
{
    m_shown = false;
    shownStateWidget()->clearPendingFlag();
    refreshRegLimitOverlay();
    if (m_newsTimer)
        m_newsTimer->stop();
    SPDLOG_INFO("hideEvent, stop timer gameId={}", m_gameId);
}

// The interval is read once, when the timer is made, so a configuration that changes later doesn't
// affect this page's timer.
void KivGameWidget::initNewsRefreshTimer()
{
    m_newsTimer = new QTimer(this);
    m_newsTimer->setInterval(newsRefreshIntervalMs());
    connect(m_newsTimer, &QTimer::timeout, this, [this] {
        SPDLOG_INFO("update news");
        m_viewModel->onRefreshTimeout();
    });
    m_newsTimer->start();
}

void KivGameWidget::showDownloadingTip(bool show)
{
    m_tipsStack->showDownloading(show);
    refreshRegLimitOverlay();
}

void KivGameWidget::showUpdatingTip()
{
    m_tipsStack->showUpdating();
}

// Only the upper end is capped: 1500 is passed on as 999, 42 as 42.
void KivGameWidget::updateDownloadingTip(int timeLeft)
{
    m_tipsStack->setTimeLeft(std::min(timeLeft, kMaxTimeLeftShown));
}

// The right column's margin serves as the record of the current position, so a request for the
// position already reached starts nothing. Rolling up runs from 114 to 72 and rolling down the
// other way; the animation deletes itself when it stops.
void KivGameWidget::rolling(bool isUp)
{
    SPDLOG_INFO("rolling isUp:{}", isUp);
    const int target = isUp ? kRolledUpTop : kRolledDownTop;
    if (m_rightColumn->contentsMargins().top() == target)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(pages::PageTimings::current().rollMs);
    animation->setStartValue(isUp ? kRolledDownTop : kRolledUpTop);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setColumnsTopMargin(value.toInt()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KivGameWidget::setColumnsTopMargin(int top)
{
    m_rightColumn->setContentsMargins(0, top, 0, 0);
    m_leftColumn->setContentsMargins(0, top, 0, 0);
}

void KivGameWidget::setRegLimitOverlayVisible(bool visible)
{
    shownStateWidget()->setOverlayVisible(visible);
}

void KivGameWidget::setAutoOpenVisible(bool visible)
{
    m_autoOpen->setVisible(visible);
}

void KivGameWidget::setAutoOpenText(const QString &text)
{
    m_autoOpen->setText(text);
}

// The selector's content is updated on hiding as well as on showing. On a plain page both pointers
// are null and nothing happens.
void KivGameWidget::showVolumeSelect(bool show)
{
    if (m_volumeContainer)
        m_volumeContainer->setVisible(show);
    if (m_volumeSelect)
        m_volumeSelect->updateContent();
}

void KivGameWidget::setShowPathWidget(bool show)
{
    if (m_pathAndVolumeSelect)
        m_pathAndVolumeSelect->setShowPathWidget(show);
}

// Shows or hides the edition path selector together with the extra height it needs, and on showing
// sets it to the edition whose state button is on display. m_stateStack needs no check of its own,
// since both are created only on edition pages.
void KivGameWidget::showVolumePathSelectView(bool show)
{
    if (!m_pathAndVolumeSelect)
        return;
    m_pathAndVolumeSelect->setVisible(show);
    setTall(show);
    if (show)
        m_pathAndVolumeSelect->setCurrentIndex(m_stateStack->currentIndex());
}

void KivGameWidget::setStartupParamVisible(bool visible)
{
    m_startupParam->setVisible(visible);
}

void KivGameWidget::setStartupParamText(const QString &text)
{
    m_startupParam->setText(text);
}

// Sets the row directly, without asking shouldShowRepositionButton(); the next
// updateRepositionRow(), for example after an uninstall, replaces what was set here.
void KivGameWidget::setRepositionButtonVisible(bool visible)
{
    m_repositionRow->setVisible(visible);
}

void KivGameWidget::onVolumeControl(int gameId, bool play)
{
    if (gameId == m_gameId && m_volumeButton)
        m_volumeButton->setVisible(play);
}

// The status value isn't used: any check result for this game refreshes the overlay, after pending
// layout changes have been carried out.
void KivGameWidget::onDownloadCheck(int gameId, int)
{
    if (gameId != m_gameId)
        return;
    QApplication::processEvents();
    refreshRegLimitOverlay();
}
