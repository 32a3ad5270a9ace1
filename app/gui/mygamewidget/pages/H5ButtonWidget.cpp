/*
 * Builds the launch area of one game page and keeps it in step with the library's signals. The
 * constructor lays out tips, path column and right column from left to right, and then gives the
 * view model its game. A plain game has m_ownState alone, the two-edition title stacks one state
 * widget per edition, and a launch-button game uses m_launchButtonState in a stack with an empty
 * page. Hiding, the overlay and animated clicks act on the widget on show. The flags
 * m_showVolumePath and m_showDlcPath drive the heights: set the flag first, then call the update
 * methods.
 */
#include "H5ButtonWidget.h"

#include "DownloadTipsStack.h"
#include "PageTimings.h"

#include "dxswitch/DXSwitchView.h"
#include "KivGameStateWidget.h"
#include "KivNuboSupportView.h"
#include "KivRepositionButton.h"
#include "PathAndDlcSelectWidget.h"
#include "PathAndVolumeSelectWidget.h"
#include "SwitchStyleVolumeSelectView.h"

#include "ArrowTip.h"
#include "DialogBase.h"
#include "ControlStyle.h"
#include "svgbutton/GamePageButtons.h"
#include "LayoutUtil.h"

#include "GameRepositionModel.h"
#include "Installed.h"
#include "MainWindow.h"
#include "KivMainViewManager.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PageModels.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "StartRequests.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

// The title's other edition beside game 1. GamePageRoutines::ownGame uses the same id as a
// literal, so the two have to agree.
constexpr int kSecondVolume = 81;
constexpr int kDriftwing = 43;
constexpr int kStateWidgetHeight = 138;
constexpr int kOptionRowWidth = 290;
// Both pages of the login tips stack take this height, so changing the page leaves the row's
// height as it was.
constexpr int kLoginTipsHeight = 136;

// The effect is a child of the widget, and a widget holds one graphics effect at a time: a second
// call replaces the shadow.
void addTextShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 200));
    widget->setGraphicsEffect(shadow);
}

// A transparent row 290 px wide with a centred horizontal layout.
QWidget *newOptionRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setFixedWidth(kOptionRowWidth);
    row->setAttribute(Qt::WA_TranslucentBackground);
    row->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    return row;
}

const char *loginTipKey(int gameId)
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

} // namespace

// The path and option set-up passes m_gameId to the view model explicitly, because setGameId has
// not run yet at that point.
H5ButtonWidget::H5ButtonWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
    , m_viewModel(std::make_shared<H5ButtonWidgetViewModel>(this))
{
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setAlignment(Qt::AlignBottom);
    m_mainLayout->setSizeConstraint(QLayout::SetMaximumSize);
    setupTips();
    setupGameInfo();
    // Comes after the widgets exist: Delegate methods such as setAutoOpenVisible and
    // setDxSwitchVisible use their widgets without a null check.
    m_viewModel->setGameId(gameId);
    // Last, since it clicks the edition selector, whose handler needs the stack and the path
    // selector.
    switchVolumeStartUp();
}

H5ButtonWidget::~H5ButtonWidget()
{
    SPDLOG_DEBUG("~H5ButtonWidget");
}

bool H5ButtonWidget::isVolumeTitle() const
{
    return isV63Game(m_gameId);
}

bool H5ButtonWidget::isLaunchButtonGame() const
{
    return isH5ButtonGame(m_gameId);
}

// Page 0 of m_volumeStack is edition 81 and page 1 the page's own game, as setupVolumeStates adds
// them. False until that stack exists.
bool H5ButtonWidget::isSecondVolumeShown() const
{
    return isVolumeTitle() && m_volumeStack && m_volumeStack->currentIndex() == 0;
}

// The edition on show comes first, then the launch-button widget, then the plain one. The result
// can be null while the page is being built, so callers test it.
KivGameStateWidget *H5ButtonWidget::currentStateWidget() const
{
    if (isSecondVolumeShown() && m_secondVolumeState)
        return m_secondVolumeState;
    if (isLaunchButtonGame())
        return m_launchButtonState;
    return m_ownState;
}

// A height of 0 leaves the widget's own height in force, as for the launch-button widget. The game
// id travels as text in the parameters.
KivGameStateWidget *H5ButtonWidget::newStateWidget(int gameId, int height)
{
    auto *state = new KivGameStateWidget(this, {{QStringLiteral("gameId"), QString::number(gameId)}});
    if (height > 0)
        state->setFixedHeight(height);
    return state;
}

// The path rule concerns m_pathSelector for m_gameId, so the widget of edition 81 is connected
// without it.
void H5ButtonWidget::connectStateWidget(KivGameStateWidget *state, bool followsPathRule)
{
    connect(state, &KivGameStateWidget::buttonCheckLimitStatus, this, [this] {
        // Handles the events already queued before the limit is read. Other handlers can run
        // inside this call, so state read before it may have changed after it.
        QCoreApplication::processEvents();
        m_viewModel->refreshRegLimitOverlay();
    });
    connect(state, &KivGameStateWidget::sigUpdateRegLimitStatus, this,
            [this] { m_viewModel->refreshRegLimitOverlay(); });
    if (followsPathRule) {
        // Compared once, at connection time: m_launchButtonState has to be assigned before this
        // method is called for it, as setupDlcStates does.
        const bool fromLaunchButton = state == m_launchButtonState;
        connect(state, &KivGameStateWidget::sigUpdateButtonDisableStatus, this,
                [this, fromLaunchButton](int gameId, bool disabled) {
                    onButtonDisableStatus(gameId, disabled, fromLaunchButton);
                });
    }
}

// Disabling hides the path selector at once. Enabling brings it back under conditions: the
// channel's game is not installed, its main button is not limited, and the game is not shut down
// unless the signal came from the launch-button widget.
void H5ButtonWidget::onButtonDisableStatus(int gameId, bool disabled, bool fromLaunchButton)
{
    if (gameId != m_gameId || !m_pathSelector)
        return;
    if (disabled) {
        m_pathSelector->hide();
        return;
    }
    const auto library = myGames();
    if (!library->isChannelGameNotInstalled(m_gameId) || library->isMainButtonLimited(m_gameId))
        return;
    if (fromLaunchButton || !library->isGameShutdown(m_gameId))
        m_pathSelector->show();
}

// ---- tips ----

void H5ButtonWidget::setupTips()
{
    auto *updatingLayout = newVBoxLayout();
    updatingLayout->setContentsMargins(0, 0, 0, 12);
    m_tipsStack = new DownloadTipsStack(updatingLayout, Qt::AlignRight | Qt::AlignBottom, this);
    m_mainLayout->addWidget(m_tipsStack, 0, Qt::AlignRight | Qt::AlignBottom);
    for (const auto closed : {&DownloadTipsStack::sigDownloadingClosed,
                              &DownloadTipsStack::sigUpdatingClosed})
        connect(m_tipsStack, closed, this, [this] { m_viewModel->refreshRegLimitOverlay(); });

    m_loginTipsStack = new QStackedWidget(this);
    m_loginTipsStack->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_loginTipsStack, 0, Qt::AlignRight | Qt::AlignBottom);

    m_loginTip = new ArrowTip(kivTr(loginTipKey(m_gameId)), 0, 1);
    m_loginTip->setFixedHeight(m_loginTip->sizeHint().height());
    // Closing by hand is stored for this game; hiding the tip from code elsewhere in this class
    // stores nothing.
    connect(m_loginTip, &ArrowTip::sigClose, this, [this] {
        m_loginTip->hide();
        repository()->setSwitchAccountTipsClosed(m_gameId);
    });
    connect(myGames().get(), &MyGamesModel::sigSetQrCodeTipsVisible, this,
            &H5ButtonWidget::onQrCodeTipsVisible);
    auto *loginHolder = new QWidget;
    loginHolder->setFixedHeight(kLoginTipsHeight);
    auto *loginLayout = newVBoxLayout();
    loginLayout->addWidget(m_loginTip, 0, Qt::AlignRight | Qt::AlignTop);
    loginHolder->setLayout(loginLayout);
    m_loginTip->hide();
    m_loginTipsStack->addWidget(loginHolder);

    m_removeGameTip = new ArrowTip(kivTr("remove_game_tips"), 0, 0);
    m_removeGameTip->setFixedHeight(m_removeGameTip->sizeHint().height());
    auto *removeHolder = new QWidget;
    removeHolder->setFixedHeight(kLoginTipsHeight);
    auto *removeLayout = newVBoxLayout();
    removeLayout->setContentsMargins(0, 18, 0, 0);
    removeLayout->addWidget(m_removeGameTip, 0, Qt::AlignRight | Qt::AlignTop);
    removeHolder->setLayout(removeLayout);
    m_removeGameTip->hide();
    m_loginTipsStack->addWidget(removeHolder);
    // Page 0 holds the login tip and page 1 the removal tip; onGameShutdown switches between them
    // by these numbers.
    m_loginTipsStack->setCurrentIndex(0);
}

void H5ButtonWidget::onQrCodeTipsVisible(int gameId, bool visible)
{
    if (gameId != m_gameId)
        return;
    // The isHidden test below tells whether the selector itself was hidden, not whether its page
    // is on screen. Without a selector, or with one not hidden, the login tip stays as it is,
    // whichever visibility was asked for.
    QWidget *selector = m_viewModel->isMultiPackageGame(m_gameId)
                            ? static_cast<QWidget *>(m_pathAndSizeSelector.data())
                            : static_cast<QWidget *>(m_pathSelector.data());
    if (selector && selector->isHidden())
        m_loginTip->setVisible(visible);
}

// ---- game info ----

void H5ButtonWidget::setupGameInfo()
{
    // A launch-button game gets no m_ownState; its widget is made in setupDlcStates. That is why
    // other methods test m_ownState before using it.
    if (!isLaunchButtonGame())
        m_ownState = newStateWidget(m_gameId, kStateWidgetHeight);

    m_pathColumn = new QVBoxLayout;
    m_pathColumn->setSpacing(0);
    m_pathColumn->setAlignment(Qt::AlignBottom);
    const auto library = myGames();
    const auto repo = repository();
    // A multi-package game gets its selector now. A plain game waits for a signal:
    // sigInstalledGame for its id in a released client, sigTouristGame in a channel client whose
    // channel number equals m_gameId. The other two kinds build their path widgets in
    // setupGameStateWidget.
    if (m_viewModel->isMultiPackageGame(m_gameId)) {
        setupPathSelector();
    } else if (!isVolumeTitle() && !isLaunchButtonGame()) {
        // May run once per signal: setupPathSelector returns early after the first time, while the
        // locate button is worked out anew each time. That button is made later in this method, so
        // a direct call here would be too early.
        const auto firstPathSetUp = [this] {
            setupPathSelector();
            setRepositionButtonVisible(m_viewModel->shouldShowRepositionButton(m_gameId));
        };
        if (repo->isChannelReleased()) {
            connect(library.get(), &MyGamesModel::sigInstalledGame, this,
                    [this, firstPathSetUp](const CommonDataType::InstalledGame &record) {
                        if (record.app_id == m_gameId)
                            firstPathSetUp();
                    });
        } else if (const QString channel = QString::fromStdString(repo->channelGameId());
                   !channel.isEmpty()) {
            connect(library.get(), &MyGamesModel::sigTouristGame, this,
                    [this, channel, firstPathSetUp] {
                        if (channel.toInt() == m_gameId)
                            firstPathSetUp();
                    });
        } else {
            SPDLOG_ERROR("channel not free, but game id is empty, something may be wrong");
        }
    }
    m_mainLayout->addLayout(m_pathColumn);

    connect(library.get(), &MyGamesModel::sigPrepareDownloadPackageInfo, this,
            &H5ButtonWidget::onPrepareDownloadPackageInfo);

    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    m_rightColumn->setSpacing(0);
    m_rightColumn->setAlignment(Qt::AlignBottom);
    // The stretch pushes what follows it to the bottom; the server panel is inserted at index 0,
    // above it.
    m_rightColumn->addStretch(1);
    setupServerPanel();
    setupOptions();
    m_mainLayout->addSpacerItem(Util::createFixedHSpacer(10, 25));
    m_mainLayout->addLayout(m_rightColumn);

    // Both special kinds place their state widgets in stacks, and showVolumeSelect finds a
    // container to show after that set-up. A plain game adds m_ownState to the column directly.
    if (isVolumeTitle()) {
        setupGameStateWidget();
        showVolumeSelect(true);
    } else if (isLaunchButtonGame()) {
        setupGameStateWidget();
    } else {
        m_rightColumn->addSpacing(6);
        m_rightColumn->addWidget(m_ownState, 0, Qt::AlignRight | Qt::AlignBottom);
    }

    connect(library.get(), &MyGamesModel::sigDownloadCheckStatus, this,
            &H5ButtonWidget::onDownloadCheck);
    // m_secondVolumeState and m_launchButtonState were connected where they were made, so this
    // leaves m_ownState, which a launch-button game lacks.
    if (m_ownState)
        connectStateWidget(m_ownState, true);
    // An adopted install needs no download folder, so a finish with a code other than 0 hides the
    // selector.
    connect(ModelProvider::getModel<GameRepositionModel>().get(),
            &GameRepositionModel::sigRepositionFinish, this, [this](int gameId, int code) {
                if (gameId == m_gameId && code != 0 && m_pathSelector)
                    m_pathSelector->hide();
            });
}

// Builds one path widget, whichever signal asks first. The flag is set under the lock, so later
// calls return without adding a second one.
void H5ButtonWidget::setupPathSelector()
{
    QMutexLocker lock(&m_pathSetupMutex);
    if (m_pathSetUp)
        return;
    m_pathSetUp = true;
    QWidget *selector = nullptr;
    if (m_viewModel->isMultiPackageGame(m_gameId)) {
        m_pathColumn->setContentsMargins(0, 0, 0, 0);
        m_pathColumn->addSpacerItem(Util::createVSpacer(25));
        m_pathAndSizeSelector = new PathAndSizeSelectWidget(m_gameId, this);
        // Code 1 from the selector's dialog goes on as if the player had pressed the state button;
        // other codes change nothing. The plain selector below follows the same rule.
        connect(m_pathAndSizeSelector, &PathAndSizeSelectWidget::clicked, this,
                [this](int dialogCode) {
                    if (dialogCode != 1)
                        return;
                    m_viewModel->refreshRegLimitOverlay();
                    if (m_ownState)
                        m_ownState->animateClick();
                });
        selector = m_pathAndSizeSelector;
        m_pathColumn->addWidget(selector, 0, Qt::AlignRight | Qt::AlignBottom);
        m_pathColumn->addSpacerItem(Util::createFixedVSpacer(66, 25));
        return;
    }
    m_pathColumn->setContentsMargins(0, 0, 0, 66);
    m_pathSelector = new PathSelectWidget(m_gameId, this);
    connect(m_pathSelector, &PathSelectWidget::clicked, this, [this](int dialogCode) {
        if (dialogCode != 1)
            return;
        m_viewModel->refreshRegLimitOverlay();
        if (m_ownState)
            m_ownState->animateClick();
    });
    m_pathColumn->addWidget(m_pathSelector, 0, Qt::AlignRight | Qt::AlignBottom);
}

// The folder is settled once a download is being prepared, so the path widgets give way. The
// two-edition title keeps its edition selector and has that refreshed as well.
void H5ButtonWidget::onPrepareDownloadPackageInfo(int gameId)
{
    if (gameId != m_gameId)
        return;
    if (isVolumeTitle()) {
        if (m_volumePathSelector)
            m_volumePathSelector->hide();
        showVolumeSelect(true);
    } else {
        if (m_pathSelector)
            m_pathSelector->hide();
        if (m_pathAndSizeSelector)
            m_pathAndSizeSelector->hide();
    }
    QCoreApplication::processEvents();
    m_viewModel->refreshRegLimitOverlay();
}

void H5ButtonWidget::setupOptions()
{
    m_optionRow = newOptionRow(nullptr);
    m_rightColumn->addWidget(m_optionRow, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *row = m_optionRow->layout();
    const ViewParams params{{QStringLiteral("gameId"), QString::number(m_gameId)}};
    const auto library = myGames();
    const auto repo = repository();

    m_autoOpen = new TitleCheckBox(kivTr("auto-open-game"), m_optionRow);
    addTextShadow(m_autoOpen);
    // Read at construction: it settles whether refreshAutoOpenCheck takes the stored choice or the
    // library's default for this game.
    m_autoOpenStored = repo->hasAutoRunAfterDownload(m_gameId);
    refreshAutoOpenCheck();
    m_autoOpen->hide();
    // Connected after the first refresh, so the initial check is not written back. Later refreshes
    // do pass through here, and one that changes the check stores it.
    connect(m_autoOpen, &QCheckBox::stateChanged, this, [this](int state) {
        repository()->setAutoRunAfterDownload(m_gameId, state == Qt::Checked);
    });
    connect(library.get(), &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &record) {
                if (record.app_id == m_gameId)
                    refreshAutoOpenCheck();
            });
    connect(library.get(), &MyGamesModel::sigTouristGame, this,
            &H5ButtonWidget::refreshAutoOpenCheck);
    connect(library.get(), &MyGamesModel::sigUninstalled, this, [this](int gameId, int) {
        if (gameId != m_gameId)
            return;
        refreshAutoOpenCheck();
        // A removal can make the locate button apply again, so it is worked out anew.
        setRepositionButtonVisible(m_viewModel->shouldShowRepositionButton(m_gameId));
    });
    row->addWidget(m_autoOpen);
    row->setAlignment(m_autoOpen, Qt::AlignCenter);

    m_dxSwitch = new DXSwitchView(m_optionRow, params);
    m_dxSwitch->hide();
    row->addWidget(m_dxSwitch);
    row->setAlignment(m_dxSwitch, Qt::AlignCenter);

    m_startupParamRow = newOptionRow(this);
    addTextShadow(m_startupParamRow);
    m_startupParam = new TitleCheckBox(
        QString::fromStdString(library->getOptionalStartupParam(m_gameId).title), m_startupParamRow);
    // Set before the connection below, so loading the stored value does not write it again.
    m_startupParam->setChecked(repo->optionStartupParam(m_gameId));
    m_startupParamRow->layout()->addWidget(m_startupParam);
    m_startupParam->hide();
    connect(m_startupParam, &QCheckBox::stateChanged, this, [this](int state) {
        repository()->setOptionStartupParam(m_gameId, state == Qt::Checked);
    });
    m_rightColumn->addWidget(m_startupParamRow);

    m_repositionButton = new KivRepositionButton(m_optionRow, params);
    connect(m_repositionButton, &KivRepositionButton::clicked, this,
            [this] { m_viewModel->onRepositeGame(); });
    m_repositionButton->setVisible(m_viewModel->shouldShowRepositionButton(m_gameId));
    row->addWidget(m_repositionButton);
    row->setAlignment(m_repositionButton, Qt::AlignCenter);

    setupEmulatorNote();
}

void H5ButtonWidget::refreshAutoOpenCheck()
{
    m_autoOpen->setChecked(m_autoOpenStored ? repository()->autoRunAfterDownload(m_gameId)
                                            : myGames()->getOptAutoLaunchAfterDlDefault(m_gameId));
}

void H5ButtonWidget::setupEmulatorNote()
{
    m_emulatorNote = new KivNuboSupportView(m_optionRow);
    m_emulatorNote->hide();
    m_optionRow->layout()->addWidget(m_emulatorNote);
    m_optionRow->layout()->setAlignment(m_emulatorNote, Qt::AlignCenter);
    // A guarded copy, since the call handed to the main thread can run after the note has been
    // destroyed.
    QPointer<KivNuboSupportView> note = m_emulatorNote;
    // Makes a slot that sets one fixed visibility for signals about this game: follow(true) on
    // sigNuboAppStarting shows the note, follow(false) on sigNuboAppClose hides it, and a signal
    // for another game returns early.
    const auto follow = [this, note](bool visible) {
        return [this, note, visible](int gameId) {
            if (gameId != m_gameId)
                return;
            Runner::runInMainThread([note, visible] {
                if (note)
                    note->setVisible(visible);
            });
        };
    };
    MyGamesModel *model = myGames().get();
    connect(model, &MyGamesModel::sigNuboAppStarting, this, follow(true));
    // The end of the launch keeps the note up; the signals connected below with false take it
    // down.
    connect(model, &MyGamesModel::sigNuboAppLaunchFinished, this, follow(true));
    connect(model, &MyGamesModel::sigNuboPlayerShutdown, this, follow(false));
    connect(model, &MyGamesModel::sigNuboAppClose, this, follow(false));
    connect(model, &MyGamesModel::sigNuboAppCrash, this, follow(false));
    connect(model, &MyGamesModel::sigNuboAppLaunchError, this,
            [hide = follow(false)](int gameId, int) { hide(gameId); });
    connect(model, &MyGamesModel::sigStartEnter, this, follow(false));
    connect(model, &MyGamesModel::sigNuboSupportHide, this, follow(false));
    connect(model, &MyGamesModel::sigGameShutdown, this, &H5ButtonWidget::onGameShutdown);
}

// Swaps path widgets for the removal page when the game is offline or being removed, and undoes it
// when neither flag is set. With removing alone the page changes but the tip stays hidden, since
// its visibility follows offline.
void H5ButtonWidget::onGameShutdown(int gameId, bool offline, bool removing)
{
    if (gameId != m_gameId)
        return;
    if (offline || removing) {
        if (m_pathSelector)
            m_pathSelector->hide();
        if (m_pathAndSizeSelector)
            m_pathAndSizeSelector->hide();
        m_loginTipsStack->setCurrentIndex(1);
        m_removeGameTip->setVisible(offline);
        return;
    }
    const auto library = myGames();
    // The selectors return for a game not yet installed; for an installed one they are left as
    // they are.
    if (library->isChannelGameNotInstalled(m_gameId)) {
        if (m_pathSelector)
            m_pathSelector->show();
    } else if (library->isPkgGameNotInstalled(m_gameId) && m_pathAndSizeSelector) {
        m_pathAndSizeSelector->show();
    }
    if (m_ownState)
        m_ownState->setButtonEnabled(true);
    m_loginTipsStack->setCurrentIndex(0);
    m_removeGameTip->hide();
}

// ---- state widgets ----

void H5ButtonWidget::setupGameStateWidget()
{
    const auto library = myGames();
    m_showVolumePath = isVolumeTitle() && library->isChannelVolumeNotInstalled(m_gameId);
    m_showDlcPath = isLaunchButtonGame() && library->isChannelGameNotInstalled(m_gameId);
    SPDLOG_INFO("setupGameStateWidget, m_showVolumePath={0},m_showDlcPath={1}", m_showVolumePath,
                m_showDlcPath);

    m_rightBottom = new QWidget;
    m_rightBottom->setStyleSheet(QStringLiteral("\n\tbackground: transparent;\n"));
    m_rightColumn->addWidget(m_rightBottom, 0, Qt::AlignRight | Qt::AlignTop);
    auto *rightBottomBox = newVBoxLayout();
    rightBottomBox->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_rightBottom->setLayout(rightBottomBox);
    updateRightBottomWidgetHeight();

    m_stateContainer = new QWidget(this);
    m_stateContainer->setObjectName(QStringLiteral("myGameWidgetGameStateContainerWidget"));
    m_stateContainer->setStyleSheet(
        QStringLiteral("#myGameWidgetGameStateContainerWidget{background: transparent;}"));
    m_rightColumn->addWidget(m_stateContainer, 0, Qt::AlignRight);
    auto *containerBox = newVBoxLayout();
    containerBox->addSpacerItem(Util::createFixedVSpacer(2, 25));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    containerBox->addLayout(row);
    m_stateContainer->setLayout(containerBox);
    // A finished edition needs no path any more, so the flag falls first and the two updates read
    // it: the container goes from 202 to 144.
    connect(library.get(), &MyGamesModel::sigGameDownloadComplete, this, [this](int gameId) {
        if (gameId != m_gameId)
            return;
        if (isVolumeTitle())
            m_showVolumePath = false;
        updateRightBottomWidgetHeight();
        updateStateSpaceItemHeight();
    });

    m_pathBox = newVBoxLayout();
    if (isVolumeTitle()) {
        m_volumePathSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_pathBox->addSpacerItem(m_volumePathSpacer);
        m_volumePathSelector =
            new PathAndVolumeSelectWidget(library->resolveV63VolumeGameId(m_gameId), this);
        m_pathBox->addWidget(m_volumePathSelector);
        m_pathBox->addSpacerItem(Util::createVSpacer(0));
        connect(m_volumePathSelector, &PathAndVolumeSelectWidget::clicked, this,
                [this](int dialogCode) {
                    if (dialogCode != 1)
                        return;
                    m_viewModel->refreshRegLimitOverlay();
                    // The click goes to the edition on show, which is not always m_ownState.
                    if (KivGameStateWidget *state = isSecondVolumeShown() ? m_secondVolumeState
                                                                          : m_ownState)
                        state->animateClick();
                });
        connect(m_volumePathSelector, &PathAndVolumeSelectWidget::showPathWidget, this,
                [this](bool) {
                    m_showVolumePath = false;
                    updateRightBottomWidgetHeight();
                    updateStateSpaceItemHeight();
                });
        connect(m_volumePathSelector, &PathAndVolumeSelectWidget::selectIndex, this,
                [this](int index) {
                    // The connection is made before setupVolumeStates creates the stack, and the
                    // index comes from the path selector, so both are tested.
                    if (m_volumeStack && index >= 0 && index < m_volumeStack->count())
                        m_volumeStack->setCurrentIndex(index);
                });
    } else {
        m_pathBox->addSpacerItem(Util::createFixedVSpacer(2, 0));
        m_dlcPathSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_pathBox->addSpacerItem(m_dlcPathSpacer);
        m_dlcPathSelector = new PathAndDlcSelectWidget(m_gameId, this);
        m_pathBox->addWidget(m_dlcPathSelector);
        m_pathBox->addStretch(1);
        connect(m_dlcPathSelector, &PathAndDlcSelectWidget::clicked, this, [this](int dialogCode) {
            if (dialogCode != 1)
                return;
            m_viewModel->refreshRegLimitOverlay();
            if (m_launchButtonState)
                m_launchButtonState->animateClick();
        });
        connect(m_dlcPathSelector, &PathAndDlcSelectWidget::showPathWidget, this,
                &H5ButtonWidget::updateStateContainerGeometryForDlc);
        m_dlcPathSelector->hide();
        updateRightBottomWidgetHeight();
    }
    row->addLayout(m_pathBox);
    row->addSpacing(8);
    m_stateBox = newVBoxLayout();
    row->addLayout(m_stateBox);
    row->setAlignment(m_stateBox, Qt::AlignBottom);

    if (isVolumeTitle())
        setupVolumeStates(m_stateBox);
    else
        setupDlcStates(m_stateBox);
}

void H5ButtonWidget::setupVolumeStates(QBoxLayout *stateBox)
{
    m_volumeContainer = new QWidget;
    // Keeps its space while hidden, so whenHide and whenShow can toggle it without the state
    // widgets moving.
    Util::setRetainSizeWhenHidden(m_volumeContainer, true);
    m_stateBoxSpacer = new QSpacerItem(1, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stateBox->addSpacerItem(m_stateBoxSpacer);
    // Inserted at the container's index, which puts the edition selector directly above the state
    // area.
    const int at = m_rightColumn->indexOf(m_stateContainer);
    if (at >= 0)
        m_rightColumn->insertWidget(at, m_volumeContainer, 0, Qt::AlignRight | Qt::AlignBottom);
    else
        m_rightColumn->addWidget(m_volumeContainer, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *volumeBox = newVBoxLayout();
    m_volumeSelector = new SwitchStyleVolumeSelectView(m_gameId, m_volumeContainer);
    volumeBox->addWidget(m_volumeSelector, -1, Qt::AlignRight | Qt::AlignBottom);
    m_volumeContainer->setLayout(volumeBox);
    connect(m_volumeSelector, &SwitchStyleVolumeSelectView::selectChanged, this, [this](int gameId) {
        // Game 1 maps to page 1 and any other id to page 0. The path selector is told as well, so
        // that both follow the same edition.
        m_volumeStack->setCurrentIndex(gameId == 1 ? 1 : 0);
        m_volumePathSelector->switchVolume(gameId);
    });

    m_volumeStack = new QStackedLayout;
    stateBox->addLayout(m_volumeStack);
    auto *secondPage = new QWidget;
    auto *secondBox = newVBoxLayout();
    secondBox->addSpacerItem(Util::createVSpacer(0));
    m_volumePageSpacer = new QSpacerItem(1, 13, QSizePolicy::Minimum, QSizePolicy::Fixed);
    secondBox->addSpacerItem(m_volumePageSpacer);
    m_secondVolumeState = newStateWidget(kSecondVolume, kStateWidgetHeight);
    secondBox->addWidget(m_secondVolumeState);
    secondBox->addSpacerItem(Util::createFixedVSpacer(0, 25));
    secondPage->setLayout(secondBox);
    // The order of the two addWidget calls is a rule: isSecondVolumeShown and the selector's
    // handler rely on page 0 being edition 81.
    m_volumeStack->addWidget(secondPage);
    connectStateWidget(m_secondVolumeState, false);

    auto *ownPage = new QWidget;
    auto *ownBox = newVBoxLayout();
    ownBox->addSpacerItem(Util::createVSpacer(0));
    m_secondPageSpacer = new QSpacerItem(1, 11, QSizePolicy::Minimum, QSizePolicy::Fixed);
    ownBox->addSpacerItem(m_secondPageSpacer);
    ownBox->addWidget(m_ownState);
    ownBox->addSpacerItem(Util::createFixedVSpacer(0, 25));
    ownPage->setLayout(ownBox);
    m_volumeStack->addWidget(ownPage);
    updateStateSpaceItemHeight();
    // Opens on the stored edition: 1 gives page 1, another value gives page 0.
    m_volumeStack->setCurrentIndex(repository()->v63CurrentVolume() == 1 ? 1 : 0);
}

void H5ButtonWidget::setupDlcStates(QBoxLayout *stateBox)
{
    auto *placeholder = new QWidget;
    Util::setRetainSizeWhenHidden(placeholder, true);
    m_stateBoxSpacer = new QSpacerItem(1, 54, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stateBox->addSpacerItem(m_stateBoxSpacer);
    stateBox->addWidget(placeholder);

    // Page 0 carries the state widget, page 1 holds nothing but spacers; page 0 is chosen at the
    // end.
    m_dlcStack = new QStackedLayout;
    stateBox->addLayout(m_dlcStack);
    auto *statePage = new QWidget;
    auto *stateBoxPage = newVBoxLayout();
    m_dlcPageSpacer = new QSpacerItem(1, 11, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stateBoxPage->addSpacerItem(m_dlcPageSpacer);
    m_launchButtonState = newStateWidget(m_gameId, 0);
    stateBoxPage->addWidget(m_launchButtonState);
    stateBoxPage->addSpacerItem(Util::createFixedVSpacer(0, 25));
    statePage->setLayout(stateBoxPage);
    m_dlcStack->addWidget(statePage);
    connectStateWidget(m_launchButtonState, true);

    auto *emptyPage = new QWidget;
    auto *emptyBox = newVBoxLayout();
    m_secondPageSpacer = new QSpacerItem(1, 11, QSizePolicy::Minimum, QSizePolicy::Fixed);
    emptyBox->addSpacerItem(m_secondPageSpacer);
    emptyBox->addSpacerItem(Util::createFixedVSpacer(0, 25));
    emptyPage->setLayout(emptyBox);
    m_dlcStack->addWidget(emptyPage);
    // Runs once the four spacers exist, and replaces the sizes they were made with by those for
    // the current m_showDlcPath.
    updateStateSpaceItemHeightForDlc();
    m_dlcStack->setCurrentIndex(0);
}

// On the page of game 1 this clicks edition 81 when the uninstall flag is clear for 1, set for 81,
// and the start request names 81. For another game id the partner is 1. If one condition fails,
// the edition chosen in setupVolumeStates stays.
void H5ButtonWidget::switchVolumeStartUp()
{
    if (!isVolumeTitle() || !m_volumeSelector)
        return;
    const int other = m_gameId == 1 ? kSecondVolume : 1;
    const auto repo = repository();
    if (!repo->uninstallFlag(m_gameId) && repo->uninstallFlag(other)
        && Installed<StartRequests>::current()->startupGameId() == other)
        m_volumeSelector->clickVolume(other);
}

// ---- heights ----

QList<QSpacerItem *> H5ButtonWidget::stateSpacers() const
{
    // This order has to match the height arrays given to resizeSpacers. Entries may be null before
    // their set-up has run, and resizeSpacers skips those.
    return {m_secondPageSpacer, isVolumeTitle() ? m_volumePageSpacer : m_dlcPageSpacer,
            isVolumeTitle() ? m_volumePathSpacer : m_dlcPathSpacer, m_stateBoxSpacer};
}

void H5ButtonWidget::updateRightBottomWidgetHeight()
{
    if (!m_stateContainer)
        return;
    SPDLOG_INFO("[us] updateRightBottomWidgetHeight, m_showVolumePath: {0}, m_showDlcPath: {1}",
                m_showVolumePath, m_showDlcPath);
    // With a path open the container is 202 high for either kind. Closed, it is 144 for the
    // two-edition title and 182 for a launch-button game.
    const int height = m_showVolumePath || m_showDlcPath ? 202 : isVolumeTitle() ? 144 : 182;
    m_stateContainer->setFixedHeight(height);
    relayoutStates();
}

void H5ButtonWidget::updateStateContainerGeometryForDlc(bool dlc)
{
    SPDLOG_INFO("[us] updateStateContainerGeometryForDlc, m_showDlcPath: {0}", dlc);
    m_showDlcPath = dlc;
    updateRightBottomWidgetHeight();
    updateStateSpaceItemHeightForDlc();
}

void H5ButtonWidget::resizeSpacers(bool open, const std::array<int, 4> &openHeights,
                                   const std::array<int, 4> &closedHeights)
{
    // Second page, edition or DLC page, edition or DLC path, state box; the first two are one
    // pixel wide only while the path is open.
    const QList<QSpacerItem *> spacers = stateSpacers();
    // For the two-edition title with its path open, width by height comes to 1x11, 1x13, 0x0 and
    // 1x20; closed it comes to 0x4, 0x5, 0x7 and 1x0.
    const std::array<int, 4> widths{open ? 1 : 0, open ? 1 : 0, 0, 1};
    for (int at = 0; at < 4; ++at)
        if (QSpacerItem *spacer = spacers.at(at))
            spacer->changeSize(widths[at], open ? openHeights[at] : closedHeights[at],
                               QSizePolicy::Minimum, QSizePolicy::Minimum);
    // changeSize has no visible effect until the layouts holding the spacers are invalidated.
    relayoutStates();
}

// Does nothing for a launch-button game, so the download-complete handler, common to both kinds,
// can call it without asking which one it has.
void H5ButtonWidget::updateStateSpaceItemHeight()
{
    if (isVolumeTitle())
        resizeSpacers(m_showVolumePath, {11, 13, 0, 20}, {4, 5, 7, 0});
}

void H5ButtonWidget::updateStateSpaceItemHeightForDlc()
{
    if (!isLaunchButtonGame())
        return;
    SPDLOG_INFO("[us] updateStateSpaceItemHeightForDlc, m_showDlcPath: {0}", m_showDlcPath);
    resizeSpacers(m_showDlcPath, {11, 11, 0, 54}, {4, 4, 42, 38});
}

void H5ButtonWidget::relayoutStates()
{
    // Stacks and path box go first, then the layout of each stacked page, and the container last.
    // Pages not on show are included, so that their spacers have the new sizes when they come up.
    // A layout that this kind of game lacks is null and skipped.
    for (QLayout *layout : {static_cast<QLayout *>(m_volumeStack), static_cast<QLayout *>(m_dlcStack),
                            static_cast<QLayout *>(m_pathBox)}) {
        if (!layout)
            continue;
        layout->invalidate();
        layout->activate();
    }
    for (QStackedLayout *stack : {m_volumeStack, m_dlcStack}) {
        if (!stack)
            continue;
        for (int page = 0; page < stack->count(); ++page)
            if (QLayout *pageLayout = stack->widget(page)->layout()) {
                pageLayout->invalidate();
                pageLayout->activate();
            }
    }
    if (m_stateContainer && m_stateContainer->layout()) {
        m_stateContainer->layout()->invalidate();
        m_stateContainer->layout()->activate();
    }
}

// ---- show and hide ----

void H5ButtonWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    whenShow();
}

void H5ButtonWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    whenHide();
}

void H5ButtonWidget::whenShow()
{
    MainWindow *main = getMainWindow();
    // Outside the game scene m_shown is not set, so a hide that follows has nothing to undo.
    if (!main || !main->isGameScene())
        return;
    m_shown = true;
    const auto repo = repository();
    // Tests the selector's own hidden state: its container may still be hidden from whenHide, as
    // it comes back at the end of this method, and that does not count here.
    const bool selectorShown = m_volumeSelector && !m_volumeSelector->isHidden();
    KivGameStateWidget *started = nullptr;
    if (isSecondVolumeShown() && m_secondVolumeState) {
        // If the other edition's uninstall flag is set and the selector is available, the page
        // switches to it and starts that edition's widget; otherwise the one on show is started.
        // The next branch does the same the other way round.
        if (repo->uninstallFlag(1) && selectorShown) {
            m_volumeSelector->clickVolume(1);
            started = m_ownState;
        } else {
            started = m_secondVolumeState;
        }
    } else if (isVolumeTitle()) {
        if (repo->uninstallFlag(kSecondVolume) && selectorShown) {
            m_volumeSelector->clickVolume(kSecondVolume);
            started = m_secondVolumeState;
        } else {
            started = m_ownState;
        }
    } else {
        started = isLaunchButtonGame() ? m_launchButtonState : m_ownState;
    }
    if (started)
        started->whenShow();
    m_viewModel->refreshRegLimitOverlay();
    if (m_volumeContainer)
        m_volumeContainer->show();
}

void H5ButtonWidget::whenHide()
{
    // Pairs with whenShow: a hide without a counted show, or a second hide, changes nothing.
    if (!m_shown)
        return;
    m_shown = false;
    if (KivGameStateWidget *state = currentStateWidget())
        state->clearPendingFlag();
    m_viewModel->refreshRegLimitOverlay();
    if (m_volumeContainer)
        m_volumeContainer->hide();
    SPDLOG_INFO("hideEvent, stop timer gameId={}", m_gameId);
}

void H5ButtonWidget::switchToVolumeGame(int gameId, bool animate)
{
    if (m_volumeSelector) {
        SPDLOG_INFO("[us] switchToVolumeGame, gameId: {}", gameId);
        // The click comes before the animation, which picks its state widget by the page then on
        // show.
        m_volumeSelector->clickVolume(gameId);
    }
    if (animate) {
        if (isSecondVolumeShown() && m_secondVolumeState) {
            SPDLOG_INFO("[us] switchToVolumeGame: animate click for V63ironmoss");
            m_secondVolumeState->animateClick();
        } else if (m_ownState) {
            SPDLOG_INFO("[us] switchToVolumeGame: animate click for V63");
            m_ownState->animateClick();
        }
    }
    // The ids are cleared even without selector or animation, so the start request counts as used
    // after this call.
    const auto requests = Installed<StartRequests>::current();
    requests->setAutoRunGameId(0);
    requests->setTargetAppId(0);
}

void H5ButtonWidget::onDownloadCheck(int gameId, int)
{
    if (gameId != m_gameId)
        return;
    QCoreApplication::processEvents();
    m_viewModel->refreshRegLimitOverlay();
}

// ---- Delegate ----

void H5ButtonWidget::setRepositionButtonVisible(bool visible)
{
    m_repositionButton->setVisible(visible);
}

void H5ButtonWidget::showDownloadingTip(bool visible)
{
    m_tipsStack->showDownloading(visible);
    m_viewModel->refreshRegLimitOverlay();
}

void H5ButtonWidget::showUpdatingTip()
{
    m_tipsStack->showUpdating();
}

void H5ButtonWidget::updateDownloadingTip(int timeLeft)
{
    m_tipsStack->setTimeLeft(timeLeft);
}

// Reaches the widget on show alone; a hidden edition keeps its overlay until a refresh runs while
// it is on show.
void H5ButtonWidget::setRegLimitOverlayVisible(bool visible)
{
    if (KivGameStateWidget *state = currentStateWidget())
        state->setOverlayVisible(visible);
}

void H5ButtonWidget::setAutoOpenVisible(bool visible)
{
    m_autoOpen->setVisible(visible);
}

void H5ButtonWidget::setAutoOpenText(const QString &text)
{
    m_autoOpen->setText(text);
}

void H5ButtonWidget::setInstallPathText(const QString &text)
{
    // An empty text leaves the path shown before in place. A game whose selector has not been
    // built yet ignores the text.
    if (text.isEmpty())
        return;
    if (m_viewModel->isMultiPackageGame(m_gameId)) {
        if (m_pathAndSizeSelector)
            m_pathAndSizeSelector->setPathText(text);
    } else if (m_pathSelector) {
        m_pathSelector->setPathText(text);
    }
}

void H5ButtonWidget::animateStateButtonClick()
{
    if (KivGameStateWidget *state = currentStateWidget())
        state->animateClick();
}

void H5ButtonWidget::setDxSwitchVisible(bool visible)
{
    m_dxSwitch->setVisible(visible);
}

void H5ButtonWidget::setShowPathWidget(bool show)
{
    // m_dlcPathSelector is not handled here; showDlcPathSelectView sets it.
    if (isVolumeTitle()) {
        if (m_volumePathSelector)
            m_volumePathSelector->setShowPathWidget(show);
    } else if (m_pathAndSizeSelector) {
        m_pathAndSizeSelector->setShowPathWidget(show);
    }
}

void H5ButtonWidget::setupServerPanel()
{
    if (m_gameId != kDriftwing)
        return;
    // The panel needs an installed game, so after an install it has to be asked for again; the
    // test further down keeps a repeated call from adding another.
    if (repository()->versionCode(kDriftwing).isEmpty()) {
        SPDLOG_WARN("dw: not installed, about to escape.");
        return;
    }
    if (m_serverPanel) {
        SPDLOG_WARN("dw: already exist, about to escape.");
        return;
    }
    m_serverPanel = new ServerPanel(nullptr);
    m_rightColumn->insertWidget(0, m_serverPanel);
}

void H5ButtonWidget::removeServerPanel()
{
    if (m_gameId != kDriftwing)
        return;
    if (!m_serverPanel) {
        SPDLOG_WARN("dw: not exist, about to escape.");
        return;
    }
    m_serverPanel->hide();
    m_rightColumn->removeWidget(m_serverPanel);
    // Deleted when control is back in the event loop, so a call from the panel's own signal can
    // finish. The null pointer lets setupServerPanel build a new one.
    m_serverPanel->deleteLater();
    m_serverPanel = nullptr;
}

void H5ButtonWidget::showVolumeSelect(bool visible)
{
    if (!m_volumeContainer)
        return;
    m_volumeContainer->setVisible(visible);
    // The content is refreshed on hiding as well, so the selector is current when it returns.
    m_volumeSelector->updateContent();
}

void H5ButtonWidget::showVolumePathSelectView(bool visible)
{
    if (!m_volumePathSelector)
        return;
    m_volumePathSelector->setVisible(visible);
    m_showVolumePath = visible;
    updateRightBottomWidgetHeight();
    updateStateSpaceItemHeight();
    // Brings the path selector to the edition the stack shows, as that may have changed while it
    // was hidden.
    if (visible)
        m_volumePathSelector->setCurrentIndex(m_volumeStack->currentIndex());
}

void H5ButtonWidget::showDlcPathSelectView(bool show)
{
    SPDLOG_INFO("showDlcPathSelectView, show={0},m_gameId={1}", show, m_gameId);
    if (!m_dlcPathSelector)
        return;
    m_dlcPathSelector->setVisible(show);
    // Room is made first; then the path part opens if the game is not installed. Should the
    // selector answer with showPathWidget, the geometry follows that value.
    updateStateContainerGeometryForDlc(show);
    if (show)
        m_dlcPathSelector->setShowPathWidget(myGames()->isChannelGameNotInstalled(m_gameId));
}

void H5ButtonWidget::setStartupParamVisible(bool visible)
{
    m_startupParam->setVisible(visible);
}

void H5ButtonWidget::setStartupParamText(const QString &text)
{
    m_startupParam->setText(text);
}
