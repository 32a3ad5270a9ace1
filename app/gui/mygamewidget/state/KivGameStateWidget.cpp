/*
 * Draws a game's main button with its version line, progress panel and hover art, and passes
 * clicks to the view model. The view model owns the way to the state machine; updateGameState
 * reads the machine's current state and picks the page, texts and visible labels by its UI state
 * id. Progress reports arrive separately and only fill the labels, so some flags carry over
 * between the two paths: speedShown, keepLastProgress and savedStatusText. The constructor has to
 * build the widgets before the view model's setup, because nearly every method here uses them
 * without a null check.
 */
#include "KivGameStateWidget.h"

#include "FSM.h"
#include "GameIdParams.h"
#include "State.h"
#include "StateButtonTimings.h"

#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "Installed.h"
#include "KivGameStateButton.h"
#include "KivMainViewManager.h"
#include "KivProgressBar.h"
#include "KivQrCodeInstructionsWidget.h"
#include "KivSvgWidget.h"
#include "LayoutUtil.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr int kWidth = 290;

std::shared_ptr<MyGamesModel> libraryModel()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> settingsStore()
{
    return ModelProvider::getModel<RepositoryModel>();
}

QString fontList()
{
    // Family names with a space need quotes in a style sheet: Noto Sans and Arial become 'Noto
    // Sans',Arial.
    QStringList quoted;
    for (const QString &family : fontFamilies())
        quoted << (family.contains(QLatin1Char(' ')) ? QStringLiteral("'%1'").arg(family) : family);
    return quoted.join(QLatin1Char(','));
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

// The blurred panel of a group-132 game.
QString groupPanelStyle()
{
    return QStringLiteral("#bgWidget{background-image: "
                          "url(:/png/icon/mygame/mygame_y38_statebtn_bg.png);border-radius: 5px;}");
}

QString versionLabelStyle(int pixelSize)
{
    return QStringLiteral("font-size: %1px; font-weight: bold; color: white; "
                          "background: transparent; font-family: %2;")
        .arg(pixelSize)
        .arg(fontList());
}

// The first run of decimal digits in the text, 0 when there is none.
int leadingNumberOf(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(text);
    // A text of "42.7%" gives 42, as the match stops at the point. A run of digits too large for
    // an int gives 0.
    return match.hasMatch() ? match.captured().toInt() : 0;
}

} // namespace

KivGameStateWidget::KivGameStateWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , viewModel(std::make_shared<KivGameStateWidgetViewModel>(this))
{
    // Has to come first: the choice of background and the parameters handed to the button both
    // read gameId.
    setGameIdFromParams(params, gameId);
    setAttribute(Qt::WA_TranslucentBackground);
    rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    setStyleSheet(QStringLiteral("background-color: qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 "
                                 "#CD0F1C,stop:1 #FC323D);"));
    // Built here when the game is already known to need it; applyGameColors builds it later if the
    // group becomes known only then.
    if (usesBlurredBackground())
        buildBlurBackground();
    setupGameStateWidget();
    if (const auto model = libraryModel()) {
        connect(model.get(), &MyGamesModel::sigShowQrCodeQuestionWindow, this,
                &KivGameStateWidget::onShowQrCodeQuestionWindow);
    }
    connect(stateButton, &KivGameStateButton::hoverIn, this, &KivGameStateWidget::onHoverIn);
    connect(stateButton, &KivGameStateButton::hoverOut, this, &KivGameStateWidget::onHoverOut);
    // The view model received this widget before any child existed, so its setup waits until the
    // button, both pages and the labels are in place.
    viewModel->setup(params);
}

KivGameStateWidget::~KivGameStateWidget()
{
    SPDLOG_DEBUG("~KivGameStateWidget");
    // Gives up this widget's share while the button and labels still exist; the QWidget base
    // deletes the children only after this body and the members are done.
    viewModel.reset();
}

bool KivGameStateWidget::usesBlurredBackground() const
{
    const auto model = libraryModel();
    // The two fixed ids need no model; for any other game a missing model means no blurred
    // background.
    return gameId == 63 || gameId == 90 || (model && model->isGroup132Game(gameId));
}

void KivGameStateWidget::buildBlurBackground()
{
    // The panel is in no layout, so rootLayout neither moves nor sizes it. Its 2 px gap above 70
    // px repeats the spacer and button of setupGameStateWidget, and the two sizes have to change
    // together for the art to stay behind the button.
    auto *blur = new QWidget(this);
    blur->setObjectName(QStringLiteral("blurBackgroundWidget"));
    blur->setFixedSize(kWidth, 72);
    blur->setStyleSheet(QStringLiteral("#blurBackgroundWidget{background-color: transparent;}"));
    auto *layout = new QVBoxLayout(blur);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *topSpace = new QWidget(blur);
    topSpace->setObjectName(QStringLiteral("topSpaceWidget"));
    topSpace->setFixedSize(kWidth, 2);
    topSpace->setStyleSheet(QStringLiteral("#topSpaceWidget{background-color: transparent;}"));
    layout->addWidget(topSpace);
    bgPanel = new QWidget(blur);
    bgPanel->setObjectName(QStringLiteral("bgWidget"));
    bgPanel->setFixedSize(kWidth, 70);
    if (gameId == 63 || gameId == 90) {
        bgPanel->setStyleSheet(
            QStringLiteral("#bgWidget{background-image: "
                           "url(:/png/icon/mygame/mygame_%1_statebtn_bg.png);border-radius: 4px;}")
                .arg(gameId == 63 ? QStringLiteral("jt41") : QStringLiteral("m926")));
    } else {
        bgPanel->setStyleSheet(groupPanelStyle());
    }
    layout->addWidget(bgPanel);
    // Puts the panel beneath its siblings, so that it cannot cover the button.
    blur->lower();
}

void KivGameStateWidget::setupGameStateWidget()
{
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("GameStateContainerWidget"));
    container->setFixedSize(kWidth, 72);
    container->setStyleSheet(
        QStringLiteral("#GameStateContainerWidget{background-color: transparent;}"));
    rootLayout->addWidget(container, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    auto *spacer = new QWidget(container);
    spacer->setObjectName(QStringLiteral("GameStateContainerWidget"));
    spacer->setFixedSize(kWidth, 2);
    spacer->setStyleSheet(container->styleSheet());
    containerLayout->addWidget(spacer, 0, Qt::AlignRight | Qt::AlignBottom);
    stateButton = new KivGameStateButton(
        this, ViewParams{{QStringLiteral("gameId"), QString::number(gameId)}});
    stateButton->setFixedSize(kWidth, 70);
    stateButton->setStateColor(false, {});
    containerLayout->addWidget(stateButton, 0, Qt::AlignRight | Qt::AlignBottom);

    connect(stateButton, &QPushButton::clicked, this, &KivGameStateWidget::onStateButtonClicked);
    connect(stateButton, &KivGameStateButton::clickedMenu, this,
            &KivGameStateWidget::onMenuClicked);
    // The view model hears of a hover only through the button's delayed signal, whereas the art
    // swap in onHoverIn uses the immediate one. Both end on hoverOut.
    connect(stateButton, &KivGameStateButton::delayHoverIn, this,
            [this] { viewModel->setHoverState(true); });
    connect(stateButton, &KivGameStateButton::hoverOut, this,
            [this] { viewModel->setHoverState(false); });
    // A QSignalBlocker blocks from its construction, so it is released at once and kept for
    // setMenuOpen to switch. It needs the button to exist already.
    menuButtonBlocker = std::make_unique<QSignalBlocker>(stateButton->menuButton());
    menuButtonBlocker->unblock();

    pageStack = new QStackedLayout;
    rootLayout->addLayout(pageStack);
    // The order of these two calls fixes the page numbers used throughout: 0 is the version page,
    // 1 the progress page.
    pageStack->addWidget(buildVersionPage());
    pageStack->addWidget(buildProgressPage());

    // A child of the container but outside its layout, placed by fixed coordinates over the
    // button. It stays hidden until setOverlayVisible asks for it.
    regLimitedLabel = new QLabel(container);
    regLimitedLabel->setObjectName(QStringLiteral("RegLimitedLabel"));
    regLimitedLabel->setStyleSheet(
        QStringLiteral("#RegLimitedLabel{background-color: transparent;}"));
    regLimitedLabel->setAlignment(Qt::AlignCenter);
    regLimitedLabel->setScaledContents(true);
    regLimitedLabel->setPixmap(QPixmap(QStringLiteral(":/png/icon/mygame/j447_reg_limited.png")));
    regLimitedLabel->setGeometry(208, 0, 32, 52);
    regLimitedLabel->hide();
}

QWidget *KivGameStateWidget::buildVersionPage()
{
    auto *page = new QWidget(this);
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    versionLabel = new QLabel(page);
    versionLabel->setObjectName(QStringLiteral("AppOriginVersion"));
    versionLabel->setStyleSheet(versionLabelStyle(15));
    versionLabel->setWordWrap(false);
    versionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Hidden until applyVersionLabelRule has a text for it and the view model allows it.
    versionLabel->hide();
    layout->addWidget(versionLabel);
    return page;
}

QWidget *KivGameStateWidget::buildProgressPage()
{
    progressPage = new QWidget(this);
    progressPage->setObjectName(QStringLiteral("progressPage"));
    progressPage->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(progressPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *panel = new QWidget(progressPage);
    panel->setObjectName(QStringLiteral("progressPanel"));
    panel->setFixedSize(kWidth, 46);
    panel->setAttribute(Qt::WA_StyledBackground);
    // The colour starts with its alpha: 80 hexadecimal is 128 of 255, about half opaque.
    panel->setStyleSheet(
        QStringLiteral("#progressPanel{background-color: #80060708; border-radius: 4px;}"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 0);
    panelLayout->setSpacing(0);
    auto *statusRow = new QHBoxLayout;
    const QString font = fontList();
    statusLabel = makeLabel(panel, QStringLiteral("statusLabel"),
                            QStringLiteral("font-size: 12px; font-weight: normal; color: "
                                           "white; background: transparent; font-family: %1;")
                                .arg(font));
    statusLabel->setText(kivTr("game-downloading-status"));
    percentLabel = makeLabel(panel, QStringLiteral("percentLabel"),
                             QStringLiteral("font-size: 12px; font-weight: bold; color: "
                                            "white; background: transparent; font-family: %1;")
                                 .arg(font));
    statusRow->addWidget(statusLabel);
    statusRow->addSpacerItem(Util::createHSpacer(QSizePolicy::Expanding, 25));
    statusRow->addWidget(percentLabel);
    panelLayout->addLayout(statusRow);
    panelLayout->addSpacing(6);
    progressBar = new KivProgressBar(panel);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // The width is the panel's 290 less the 8 px margin on either side.
    progressBar->setFixedSize(274, 12);
    // The bar keeps its space when hidden, so the rest of the panel does not move.
    Util::setRetainSizeWhenHidden(progressBar, true);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setStyleKey(QStringLiteral("#2EB9BB"));
    panelLayout->addWidget(progressBar);
    panelLayout->addStretch();

    layout->addWidget(panel);
    layout->addSpacing(4);
    layout->addWidget(buildSpeedRow(), 0, Qt::AlignRight);
    return progressPage;
}

QWidget *KivGameStateWidget::buildSpeedRow()
{
    auto *row = new QWidget(progressPage);
    row->setFixedWidth(kWidth);
    auto *shadow = new QGraphicsDropShadowEffect(row);
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 179));
    // The effect sits on the row and so shades all its labels and the icon together; a widget can
    // hold only one graphics effect.
    row->setGraphicsEffect(shadow);
    speedRowLayout = new QHBoxLayout(row);
    speedRowLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    speedRowLayout->setContentsMargins(0, 0, 0, 0);
    speedRowLayout->setSpacing(0);
    const QString style = QStringLiteral("font-size: 12px; color: white; background: transparent; "
                                         "font-family: %1;")
                              .arg(fontList());
    sizeLabel = makeLabel(row, QStringLiteral("sizeLabel"), style);
    speedIcon = new KivSvgWidget(row);
    speedIcon->setObjectName(QStringLiteral("speedIcon"));
    speedIcon->load(QStringLiteral(":/svg/svg/download/download_speed.svg"));
    speedIcon->setFixedSize(16, 16);
    speedIcon->hide();
    speedLabel = makeLabel(row, QStringLiteral("speedLabel"), style);
    detailLabel = makeLabel(row, QStringLiteral("detailLabel"), style);
    detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden in the normal look; showVerifyLook shows it in place of the size and speed labels.
    detailLabel->hide();
    speedRowLayout->addWidget(sizeLabel);
    // The stretch keeps the size at the left edge and the speed group at the right.
    speedRowLayout->addStretch();
    speedRowLayout->addWidget(speedIcon);
    speedRowLayout->addWidget(speedLabel);
    speedRowLayout->addWidget(detailLabel);
    return row;
}

// ---- the page's calls ----

void KivGameStateWidget::whenShow()
{
    // Nothing below happens unless the main window is on its game scene, even if the widget itself
    // has just become visible.
    const MainWindow *main = getMainWindow();
    if (!main || !main->isGameScene())
        return;
    shown = true;
    SPDLOG_INFO("whenShow,gameId={}", gameId);
    // Scheduled before the early returns, so the check also follows when the game was named at
    // startup or no user is logged in.
    QTimer::singleShot(fsm::StateButtonTimings::current().clickDelayMs, this,
                       &KivGameStateWidget::checkForceUninstall);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const bool loggedIn = session && session->isLogin();
    const auto requests = Installed<StartRequests>::current();
    // A game named at startup gets its click instead of the build info request. While the login is
    // missing or still pending the id stays stored, so a later call can try again.
    if (requests && requests->startupGameId() == gameId && isSchemeGameId(gameId)) {
        if (loggedIn && !session->pureLoginPending) {
            // Cleared before the click, so that the next show does not click a second time.
            requests->resetStartupGameId();
            SPDLOG_INFO("animateClick");
            animateClick();
        }
        return;
    }
    // A minimized window or a logged-out user triggers no request for builds.
    if ((main->windowState() & Qt::WindowMinimized) || !loggedIn)
        return;
    if (isLastOrCurrentVolume()) {
        SPDLOG_INFO("whenShow: about to update build info");
        viewModel->updateBuildInfo(false, false);
    }
    const auto model = libraryModel();
    if (model && model->isGroup132Only(gameId))
        viewModel->requestLastBuilds();
}

bool KivGameStateWidget::isLastOrCurrentVolume() const
{
    const auto repo = settingsStore();
    if (!repo)
        return false;
    const int last = repo->lastGameId();
    const auto isVolume = [](int id) { return id == 1 || id == 81; };
    // Ids 1 and 81 are treated as volumes of one title. With 1 stored as the last game and 81 as
    // the current volume, the widget of 81 answers true. The widget of 1 does too, because it
    // matches the last game directly.
    return last == gameId
           || (isVolume(gameId) && isVolume(last) && repo->v63CurrentVolume() == gameId);
}

void KivGameStateWidget::checkForceUninstall()
{
    const auto model = libraryModel();
    // Evaluated when the timer fires and not when it is set, as the state and the last game may
    // have changed during the delay. Only a game in Start or Update is asked to uninstall.
    if (model && isLastOrCurrentVolume() && viewModel->machine()->isStartOrUpdate()
        && model->checkForceUninstall(gameId))
        viewModel->showForceUninstallDialog();
}

void KivGameStateWidget::clearPendingFlag()
{
    shown = false;
}

void KivGameStateWidget::setButtonEnabled(bool enabled)
{
    stateButton->setEnabled(enabled);
    stateButton->setButtonsEnabled(enabled);
}

void KivGameStateWidget::setOverlayVisible(bool visible)
{
    regLimitedLabel->setVisible(visible);
    // The label overlaps the button inside the same container and would otherwise depend on the
    // stacking order.
    if (visible)
        regLimitedLabel->raise();
}

void KivGameStateWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    whenShow();
}

void KivGameStateWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    shown = false;
}

// ---- clicks and hover ----

void KivGameStateWidget::onStateButtonClicked()
{
    // Only a click that would start the game is checked against another running one; in other
    // states, such as downloading, the click goes straight through.
    if (viewModel->machine()->isStart()) {
        const int otherId = viewModel->otherRunningGameId();
        // -1 means that no other game is running. Otherwise the click ends with the dialog:
        // clicked() is not emitted and the view model is not started.
        if (otherId != -1) {
            const auto model = libraryModel();
            const QString name
                = model ? QString::fromStdString(model->getGameName(otherId)) : QString();
            auto *dialog = new CommonConfirmDialog(kivTr("game-is-running-tip").arg(name),
                                                   getMainWindow(), kivTr("confirm"));
            dialog->setWindowModality(Qt::WindowModal);
            // open() returns at once, so the dialog cannot live on the stack; it deletes itself
            // when it finishes.
            connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
            dialog->open();
            return;
        }
    }
    SPDLOG_INFO("KivGameStateButton::clicked");
    emit clicked();
    viewModel->start(0);
}

void KivGameStateWidget::onMenuClicked()
{
    // For a button 290 px wide this is the point (289, -4), just above its top right corner,
    // before the mapping to screen coordinates.
    const QPoint corner = stateButton->rect().topRight() - QPoint(0, 4);
    viewModel->showContextMenu(stateButton->mapToGlobal(corner));
    // Keeps the menu button silent from here on; a call with false has to follow when the menu
    // closes, or it stays so.
    setMenuOpen(true);
}

void KivGameStateWidget::onHoverIn()
{
    fsm::State *state = viewModel->machine()->current();
    // Only the state with UI id 31 changes its art under the pointer. onHoverOut tests the id
    // again, so if the state changed during the hover it leaves the new state's icon alone.
    if (state->uiStateId() == 31)
        stateButton->setIcon(state->hoverTextImage(), state->hoverIconImage(), false);
}

void KivGameStateWidget::onHoverOut()
{
    fsm::State *state = viewModel->machine()->current();
    if (state->uiStateId() == 31)
        stateButton->setIcon(state->textImage(), state->iconImage(), false);
}

void KivGameStateWidget::onShowQrCodeQuestionWindow(int id)
{
    // The library model's signal reaches the widget of each game, so foreign ids are dropped here.
    if (id != gameId)
        return;
    if (!qrInstructionsWindow) {
        // Created on first demand and kept for later calls, which only show it again. Its parent
        // is the main window, so it does not belong to this widget.
        qrInstructionsWindow = new KivQrCodeInstructionsWidget(getMainWindow());
        qrInstructionsWindow->setObjectName(QStringLiteral("KivQrCodeInstructionsWidget"));
        qrInstructionsWindow->showDialog();
    } else {
        qrInstructionsWindow->showWindow();
    }
    if (const auto repo = settingsStore())
        repo->setQrCodeQuestionWindowDisplayed(gameId);
}

// ---- applying the state ----

void KivGameStateWidget::showDetails(bool visible)
{
    // The detail label belongs to the verify look alone, so a return to the normal look takes it
    // away whether the rest is shown or hidden.
    detailLabel->hide();
    progressPage->setVisible(visible);
    speedLabel->setVisible(visible);
    sizeLabel->setVisible(visible);
    // Text in the speed label is not enough for the icon: updateProgressTips puts tips there too,
    // and clears speedShown so that no speed icon appears beside them.
    speedIcon->setVisible(visible && !speedLabel->text().isEmpty() && speedShown);
}

void KivGameStateWidget::showVerifyLook()
{
    // The counterpart of showDetails(true): it swaps the size and speed labels for the detail
    // label and leaves the status text to the caller. A later showDetails call undoes it.
    detailLabel->show();
    progressPage->show();
    percentLabel->show();
    speedLabel->hide();
    speedIcon->hide();
    sizeLabel->hide();
}

void KivGameStateWidget::showVersionPage()
{
    pageStack->setCurrentIndex(0);
    applyVersionLabelRule();
}

void KivGameStateWidget::applyVersionLabelRule()
{
    const QString text = viewModel->appVersionLabelText();
    if (!viewModel->appVersionLabelVisible() || text.isEmpty()) {
        versionLabel->hide();
        return;
    }
    // Back to 15 px first, because an earlier, longer text may have left the label at 13.
    versionLabel->setStyleSheet(versionLabelStyle(15));
    versionLabel->setText(text);
    versionLabel->show();
    QFont font = versionLabel->font();
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    int widest = 0;
    // Each line is measured on its own, as the label does not wrap. In a page 290 px wide, a
    // widest line of 300 px switches the label to 13 px, while one of exactly 290 keeps 15.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QWidget *room = versionLabel->parentWidget() ? versionLabel->parentWidget()
                                                       : versionLabel;
    if (widest > 0 && widest > room->width())
        versionLabel->setStyleSheet(versionLabelStyle(13));
}

void KivGameStateWidget::showBeginText()
{
    // The size label and the bar are left as they are; only the texts that the first report will
    // replace are reset.
    speedLabel->clear();
    percentLabel->clear();
    statusLabel->setText(kivTr("download-begin"));
}

void KivGameStateWidget::showInterruptedProgress()
{
    // Tells the next loading state to keep these figures instead of replacing them with the begin
    // text. States 1 and 6 clear the flag again.
    keepLastProgress = true;
    const auto model = libraryModel();
    // A group-132-only game stays on its version page; the progress labels are still filled below,
    // on the hidden page.
    if (model && model->isGroup132Only(gameId)) {
        showVersionPage();
    } else {
        pageStack->setCurrentIndex(1);
        showDetails(true);
    }
    const auto repo = settingsStore();
    if (!repo)
        return;
    // -1: no progress on record (a repair that never reported one); the bar starts empty.
    const int progress = std::max(0, repo->lastDownloadProgress(gameId));
    progressBar->setValue(progress);
    percentLabel->setText(QStringLiteral("%1%").arg(progress));
    // An interruption during verification shows the verifying text without sizes; any other shows
    // the stored size text and the pause text.
    if (repo->hasHalfDownloadVerifyFlag(gameId)) {
        sizeLabel->clear();
        speedLabel->clear();
        speedIcon->hide();
        statusLabel->setText(kivTr("game_file_verifing"));
    } else {
        sizeLabel->setText(repo->lastDownloadProgressDesc(gameId));
        speedLabel->hide();
        speedIcon->hide();
        statusLabel->setText(kivTr("download-pause"));
    }
}

void KivGameStateWidget::applyQrCodeTipsRule()
{
    const auto model = libraryModel();
    const auto repo = settingsStore();
    if (!model || !repo || gameId == 42 || gameId == 36)
        return;
    // The hint needs all four conditions: the login option is offered, its tips were not closed,
    // the repository still asks for them, and the user has not logged in with another account.
    if (model->getShowThirdPartyAccountLoginOption(gameId)
        && !model->getCloseThirdPartyAccountLoginTips(gameId) && repo->needSwitchAccountTips(gameId)
        && !repo->loginUseOtherAccount(gameId)) {
        emit model->sigSetQrCodeTipsVisible(gameId, true);
    }
}

void KivGameStateWidget::updateGameState()
{
    const auto model = libraryModel();
    // Hidden at each refresh; only state 13 can bring the tips back, through applyQrCodeTipsRule.
    if (model)
        emit model->sigSetQrCodeTipsVisible(gameId, false);
    refreshGameColors();
    setButtonDisabled(model && model->isMainButtonLimited(gameId));
    viewModel->updateDlcOptionDot();
    fsm::State *state = viewModel->machine()->current();
    stateButton->setIcon(state->textImage(), state->iconImage(),
                         viewModel->thirdPartyLoginAllowed());

    const bool groupOnly = model && model->isGroup132Only(gameId);
    // Removing takes the clicks until the game has gone; Offline keeps them, for its branch.
    if (disabledWhileRemoving != (state->uiStateId() == 32)) {
        // Runs only when the state enters or leaves id 32. Repeated refreshes within one state
        // thus leave alone whatever else was set through setButtonEnabled.
        disabledWhileRemoving = !disabledWhileRemoving;
        setButtonEnabled(!disabledWhileRemoving);
    }
    // Paired ids share a look. An id without a case keeps the page and labels of the state before
    // it, so a new state needs a case if it must not inherit them.
    switch (state->uiStateId()) {
    case 1:
        keepLastProgress = false;
        if (groupOnly)
            showVersionPage();
        else
            pageStack->setCurrentIndex(1);
        showDetails(false);
        break;
    case 2:
    case 7:
        pageStack->setCurrentIndex(1);
        // Resuming puts back the status text saved when the pause began, since the pause text is
        // still in the label at this point.
        if (viewModel->machine()->cameFromResuming()) {
            if (!savedStatusText.isEmpty())
                statusLabel->setText(savedStatusText);
        } else if (!keepLastProgress) {
            // Skipped after an interruption, so the stored percentage stays visible until the
            // first new report arrives.
            showBeginText();
        }
        showDetails(true);
        break;
    case 3:
    case 8:
        pageStack->setCurrentIndex(1);
        showDetails(true);
        speedLabel->hide();
        speedIcon->hide();
        // Must be read before the next line overwrites the label; the loading states restore it
        // after resuming.
        savedStatusText = statusLabel->text();
        statusLabel->setText(kivTr("download-pause"));
        break;
    case 5:
    case 10:
    case 25:
        showInterruptedProgress();
        break;
    case 6:
        keepLastProgress = false;
        showDetails(false);
        showVersionPage();
        break;
    case 11:
        pageStack->setCurrentIndex(1);
        showDetails(true);
        break;
    case 12:
        showDetails(false);
        break;
    case 13:
        applyQrCodeTipsRule();
        showDetails(false);
        // Resets the hidden bar too, so that a later download or repair does not open with old
        // figures.
        percentLabel->setText(QStringLiteral("0%"));
        progressBar->setValue(0);
        showVersionPage();
        break;
    case 15:
        showDetails(false);
        showVersionPage();
        break;
    case 20:
        pageStack->setCurrentIndex(1);
        detailLabel->clear();
        statusLabel->setText(kivTr("verifying-patch-file"));
        showVerifyLook();
        break;
    case 22:
        pageStack->setCurrentIndex(1);
        detailLabel->clear();
        statusLabel->clear();
        // Classic repair names its step and uses the verify look. The other kind shows the normal
        // look with an empty status, which the next progress report fills.
        if (model && model->getRepairUseClassic(gameId)) {
            statusLabel->setText(kivTr("generating-patch-file"));
            showVerifyLook();
        } else {
            showDetails(true);
        }
        break;
    case 23:
        pageStack->setCurrentIndex(1);
        if (model && model->getRepairUseClassic(gameId))
            showVerifyLook();
        // Cleared as well as hidden: showDetails shows the icon only beside a non-empty speed
        // text, so the old speed cannot bring it back.
        speedLabel->clear();
        speedLabel->hide();
        speedIcon->hide();
        statusLabel->setText(kivTr("download-pause"));
        break;
    case 27:
        SPDLOG_INFO("GameStateDownloadVerifying");
        pageStack->setCurrentIndex(1);
        percentLabel->clear();
        // The bar is full while the percentage is blank, because the download is complete and
        // verification has no figure yet.
        progressBar->setValue(100);
        detailLabel->clear();
        statusLabel->setText(kivTr("download-verifying"));
        showVerifyLook();
        // Paints the new texts at once, before the caller goes on. Other waiting events run inside
        // this call too, so the machine may have moved on when it returns and the state pointer
        // read above should not be used after it.
        QCoreApplication::processEvents();
        break;
    default:
        break;
    }
    // Sent after the page and labels are settled, for ids without a case as well.
    emit sigUpdateRegLimitStatus();
}

// ---- the view model's other operations ----

void KivGameStateWidget::updateDownloadProgress(int, const QString &progress,
                                                const QString &currentSize,
                                                const QString &totalSize, const QString &speed,
                                                const QString &downloadStatus)
{
    // The bar takes whole numbers while the label shows the text as given: "42.7%" sets the bar to
    // 42.
    progressBar->setValue(leadingNumberOf(progress));
    percentLabel->setText(progress);
    const auto model = libraryModel();
    const QString versionText
        = model ? QString::fromStdString(model->getGameVersionText(gameId)) : QString();
    // The game's own version text replaces the status, except while a download begins or a repair
    // runs. The comparison is with translated texts, so callers have to pass the same kivTr
    // strings.
    if (downloadStatus == kivTr("download-begin") || downloadStatus == kivTr("repairing")
        || versionText.isEmpty())
        statusLabel->setText(downloadStatus);
    else
        statusLabel->setText(versionText);
    // Gives an empty label, "1.2 GB" alone, or "1.2 GB / 8 GB", depending on which sizes are
    // known.
    if (currentSize.isEmpty())
        sizeLabel->clear();
    else if (totalSize.isEmpty())
        sizeLabel->setText(currentSize);
    else
        sizeLabel->setText(currentSize + QStringLiteral(" / ") + totalSize);

    const QString defaultSpeed = QStringLiteral("default");
    // An unchanged speed needs no update. The word "default" is exempt because the status label
    // was rewritten above and must be set to the verifying text again on each report.
    if (speed == lastSpeedText && speed != defaultSpeed)
        return;
    lastSpeedText = speed;
    if (speed.isEmpty() || speed == defaultSpeed) {
        speedIcon->hide();
        speedLabel->clear();
        // Remembered so that a later showDetails(true) does not bring the icon back.
        speedShown = false;
        if (speed == defaultSpeed)
            statusLabel->setText(kivTr("download-verifying"));
        return;
    }
    speedShown = true;
    speedIcon->show();
    speedLabel->setText(QStringLiteral(" %1").arg(speed));
}

void KivGameStateWidget::updateProgressTips(int, const QString &progress, const QString &tips,
                                            const QString &downloadStatus)
{
    progressBar->setValue(leadingNumberOf(progress));
    sizeLabel->clear();
    // The speed label doubles as the place for tips, which is why speedShown is cleared below.
    speedLabel->setText(tips);
    percentLabel->setText(progress);
    speedIcon->hide();
    speedShown = false;
    statusLabel->setText(downloadStatus);
}

void KivGameStateWidget::resetProgress()
{
    progressBar->setValue(0);
    percentLabel->clear();
    sizeLabel->clear();
    speedLabel->clear();
    speedIcon->hide();
}

void KivGameStateWidget::animateClick()
{
    SPDLOG_INFO("animateClick");
    // Uses a real click, so the check for another running game applies as it does for the user. A
    // disabled button ignores it, and the timer is dropped if this widget is destroyed first.
    QTimer::singleShot(fsm::StateButtonTimings::current().clickDelayMs, this,
                       [this] { stateButton->click(); });
}

void KivGameStateWidget::applyGameColors(const QString &buttonGradient,
                                         const QString &progressBarColor)
{
    const auto model = libraryModel();
    const bool group = model && model->isGroup132Game(gameId);
    if (gameId == 63 || gameId == 90 || group) {
        // The widget itself turns transparent so that the art of the panel behind the button shows
        // through.
        setStyleSheet(QStringLiteral("background-color: transparent;"));
        if (group) {
            // Group membership may be unknown when the constructor runs, in which case no panel
            // exists yet.
            if (!bgPanel)
                buildBlurBackground();
            bgPanel->setStyleSheet(groupPanelStyle());
        }
    } else if (!buttonGradient.isEmpty()) {
        setStyleSheet(QStringLiteral("background-color: %1;").arg(buttonGradient));
    }
    stateButton->setProgressColor(buttonGradient, progressBarColor);
    if (!progressBarColor.isEmpty())
        progressBar->setStyleKey(progressBarColor);
}

void KivGameStateWidget::setBadgeCount(int count)
{
    stateButton->setQueuePosition(count);
}

void KivGameStateWidget::setMenuDot(bool visible, const QString &colour)
{
    stateButton->setStateColor(visible, colour);
}

void KivGameStateWidget::setMenuOpen(bool open)
{
    // Blocks only what the menu button itself emits; the state button's own signals go on, so
    // hover and clicks still work while the menu is open.
    if (open)
        menuButtonBlocker->reblock();
    else
        menuButtonBlocker->unblock();
}

void KivGameStateWidget::setProgressPercent(int percent)
{
    progressBar->setValue(percent);
    percentLabel->setText(QStringLiteral("%1%").arg(percent));
}

void KivGameStateWidget::setButtonDisabled(bool disabled)
{
    // Listeners are told at every call, also when the value has not changed.
    emit sigUpdateButtonDisableStatus(gameId, disabled);
    stateButton->updateGameStateButtonDisableClick(disabled);
}

void KivGameStateWidget::setVerifyProgress(float percent)
{
    sizeLabel->clear();
    speedLabel->clear();
    speedIcon->hide();
    // The bar drops the fraction while the label rounds to one decimal: 42.68 gives 42 on the bar
    // and "42.7%" beside it.
    progressBar->setValue(static_cast<int>(percent));
    statusLabel->setText(kivTr("game_file_verifing"));
    percentLabel->setText(QStringLiteral("%1%").arg(static_cast<double>(percent), 0, 'f', 1));
}

void KivGameStateWidget::refreshGameColors()
{
    const auto model = libraryModel();
    if (!model)
        return;
    // Without a model the colours stay as they were; an empty colour from the model does the same
    // for its part in applyGameColors.
    applyGameColors(QString::fromStdString(model->getButtonGradient(gameId)),
                    QString::fromStdString(model->getDlProgBarColor(gameId)));
}

void KivGameStateWidget::setVerifying(bool verifying)
{
    speedIcon->setVisible(!verifying);
    speedLabel->setVisible(!verifying);
    statusLabel->setText(kivTr(verifying ? "download-verifying" : "game-downloading-status"));
}

void KivGameStateWidget::setStateIcon(const QString &icon, const QString &textImage)
{
    // The button takes the text image first and the icon second, the reverse of this method's
    // parameters.
    stateButton->setIcon(textImage, icon, viewModel->thirdPartyLoginAllowed());
}
