/*
 * Draws one download entry and turns clicks on it into requests to the models. Progress, status,
 * error and icon updates arrive through the delegate methods, and m_status decides which of them
 * still apply: download and build progress are dropped unless it is 1. Clicking the state button
 * does not change m_status; pause and resume ask GameStateModel and show a loading text, and the
 * state moves on when updateStatus is called. For emulator games both also keep NuboManager's
 * record of the downloading game in step, and a resume is refused while another such game holds
 * it.
 */
#include "KivMenuDownloadItem.h"

#include "ControlStyle.h"
#include "FileNames.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "GameRegularModel.h"
#include "svgbutton/KivButtons.h"
#include "KivMainViewManager.h"
#include "KivProgressBar.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The id under which pause looks up the emulator's install path.
constexpr int kEmulatorId = 101;
constexpr int kErrorTextWidth = 440;

// The leading number of a progress text with its decimal part ("42.5%" → "42.5", "1/3" → "1");
// empty when it has none.
QString leadingNumber(const QString &progress)
{
    // Compiled once and shared by all calls. It finds the first digits anywhere in the text, so a
    // sign or words before them are dropped: "-5%" gives "5".
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
    return number.match(progress).captured(0);
}

// The bar's value for a progress text: the integer part of its leading number, 0 to 100.
int barValue(const QString &number)
{
    // Rounding down keeps the bar from looking full too early: "99.9" gives 99. An empty text
    // converts to 0, and "130" is cut to 100.
    return std::clamp(int(std::floor(number.toDouble())), 0, 100);
}

// Unlike the bar's value, the number keeps its decimals and is not limited: "42.5" gives "42.5%",
// an empty one "0%".
QString percentText(const QString &number)
{
    return QStringLiteral("%1%").arg(number.isEmpty() ? QStringLiteral("0") : number);
}

QString speedText(const char *captionKey, const QString &value)
{
    // Both texts are escaped because the labels render rich text, where a "<" would start a tag.
    // Passing them to a single arg call fills both places in one pass, so a "%2" inside the
    // caption is not replaced.
    return QStringLiteral("<span style=\"font-size:12px;color:rgba(255,255,255,55%);\">%1</span> "
                          "<span style=\"font-size:12px;color:rgba(255,255,255,70%);\">%2</span>")
        .arg(kivTr(captionKey).toHtmlEscaped(), value.toHtmlEscaped());
}

QLabel *newLabel(const QString &text, const QString &sheet, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(sheet);
    // Without indent and margin the text starts exactly at the label's edge, and the layouts'
    // pixel spacings hold.
    label->setIndent(0);
    label->setMargin(0);
    return label;
}

QWidget *newPicture(const QString &path, QWidget *parent)
{
    auto *picture = new KivSvgWidget(parent);
    picture->load(path);
    picture->setFixedSize(14, 14);
    return picture;
}

// Returns an untranslated key; QT_TRANSLATE_NOOP only marks it for the translation tools, and the
// caller passes it to kivTr. Code 9 has two texts, one for emulator games and one for the rest.
const char *errorKey(int errorCode, int gameId)
{
    switch (errorCode) {
    case 2:
        return QT_TRANSLATE_NOOP("KIV", "downloader-download-timeout");
    case 9:
        return ModelProvider::getModel<MyGamesModel>()->getAppType(gameId)
                   ? QT_TRANSLATE_NOOP("KIV", "nubo_space_limit")
                   : QT_TRANSLATE_NOOP("KIV", "downloader-disk-space-is-full");
    case 18:
        return QT_TRANSLATE_NOOP("KIV", "downloader-error-on-create-folder");
    case 32:
        return QT_TRANSLATE_NOOP("KIV", "downloader-md5-check-error");
    default:
        return QT_TRANSLATE_NOOP("KIV", "downloader-unknown-error");
    }
}

// The pictures show the entry's present state, not what a click would do: a paused entry carries
// kPauseIcon.
const QString kDownloadIcon = QStringLiteral(":/svg/svg/download/download_button_download.svg");
const QString kPauseIcon = QStringLiteral(":/svg/svg/download/download_button_pause.svg");
const QString kFinishedIcon = QStringLiteral(":/svg/svg/download/download_button_finished.svg");

} // namespace

KivMenuDownloadItem::KivMenuDownloadItem(const GameItemInfo &info, bool isToolApp,
                                         QWidget *parent)
    : KivSvgWidget(parent, {})
    , m_info(info)
    , m_isToolApp(isToolApp)
    , m_viewModel(std::make_shared<KivMenuDownloadItemViewModel>(this))
{
    // The widgets must exist before attach, since the delegate methods use them without null
    // checks.
    setupUi();
    m_viewModel->attach({{QStringLiteral("icon"), info.iconUrl},
                         {QStringLiteral("gameId"), QString::number(info.gameId)}});
}

KivMenuDownloadItem::~KivMenuDownloadItem()
{
    // The dialog is a child of the main window and would outlive this entry. If the main window
    // destroyed it first, the QPointer is null and the delete does nothing.
    delete m_queueDialog;
}

void KivMenuDownloadItem::setupUi()
{
    setFixedSize(463, 134);
    setMouseTracking(true);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("KivMenuDownloadItem"));
    background->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the fill and the rounded corners off the child widgets, which would
    // inherit a bare rule.
    background->setStyleSheet(QStringLiteral(
        "#KivMenuDownloadItem{background-color:#323339;border-radius:4px;}"));
    outer->addWidget(background);

    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    m_iconButton = new QPushButton(background);
    m_iconButton->setObjectName(QStringLiteral("downloadItemIcon"));
    m_iconButton->setFixedSize(64, 64);
    m_iconButton->setIconSize(QSize(64, 64));
    m_iconButton->setStyleSheet(QStringLiteral(
        "#downloadItemIcon{border:none;border-radius:8px;background:rgba(217,217,217,50%);}"));
    top->addWidget(m_iconButton, 0, Qt::AlignTop);
    top->addSpacing(10);

    // Three 22 px rows 3 px apart fill the 134 px entry with the bar and the speeds below them.
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    m_nameLabel = newLabel(m_info.name,
                           QStringLiteral("font-size:14px;font-weight:bold;color:#FFFFFF;"),
                           background);
    m_nameLabel->setFixedHeight(22);
    text->addWidget(m_nameLabel);
    text->addSpacing(3);
    m_statusLabel = newLabel(kivTr("game-downloading-status"),
                             QStringLiteral("font-size:13px;color:rgba(27,145,255,100%);"),
                             background);
    m_statusLabel->setFixedHeight(22);
    text->addWidget(m_statusLabel);
    text->addSpacing(3);

    auto *info = new QHBoxLayout;
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    info->addWidget(newPicture(QStringLiteral(":/svg/svg/download/ic_download_tips.svg"),
                               background));
    info->addSpacing(4);
    const QString sizeSheet = QStringLiteral("font-size:12px;color:rgba(255,255,255,70%);");
    m_sizeLabel = newLabel(QString(), sizeSheet, background);
    m_sizeLabel->setMaximumWidth(264);
    info->addWidget(m_sizeLabel);
    info->addSpacing(16);
    m_diskIcon = newPicture(QStringLiteral(":/svg/svg/download/ic_disk_tips.svg"), background);
    info->addWidget(m_diskIcon);
    info->addSpacing(4);
    m_diskSizeLabel = newLabel(QString(), sizeSheet, background);
    m_diskSizeLabel->setMaximumWidth(264);
    info->addWidget(m_diskSizeLabel);
    info->addStretch();
    // A layout cannot be given a fixed height, so the row is wrapped in a widget that can.
    auto *infoRow = new QWidget(background);
    infoRow->setFixedHeight(22);
    infoRow->setLayout(info);
    text->addWidget(infoRow);
    top->addLayout(text);
    top->addStretch();

    auto *percent = new QVBoxLayout;
    // The same 34 px offset stands above the state button, so the percentage and the button start
    // at the same height.
    percent->addSpacing(34);
    m_percentLabel = newLabel(
        QString(), QStringLiteral("font-size:14px;font-weight:bold;color:rgba(27,145,255,100%);"),
        background);
    m_percentLabel->setFixedHeight(28);
    percent->addWidget(m_percentLabel);
    percent->addStretch();
    top->addLayout(percent);
    top->addSpacing(3);

    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(34);
    m_stateButton = new KivMenuStateButton(background);
    buttons->addWidget(m_stateButton);
    buttons->addStretch();
    top->addLayout(buttons);
    column->addLayout(top);

    column->addStretch();
    // The bar has two values: setValue drives the main one and setProgressValue the other. That
    // lets download and disk progress show at the same time.
    m_progressBar = new KivTwoProgressBar(QStringLiteral("#1B91FF"),
                                          QStringLiteral("rgba(27,145,255,45%)"), background);
    m_progressBar->setFixedHeight(6);
    m_progressBar->setRange(0, 100);
    column->addWidget(m_progressBar);
    column->addSpacing(12);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_downloadSpeedLabel = new QLabel(background);
    // Set explicitly, so the label does not have to guess from the text whether speedText's markup
    // is rich text.
    m_downloadSpeedLabel->setTextFormat(Qt::RichText);
    bottom->addWidget(m_downloadSpeedLabel);
    bottom->addSpacing(32);
    m_diskSpeedLabel = new QLabel(background);
    m_diskSpeedLabel->setTextFormat(Qt::RichText);
    bottom->addWidget(m_diskSpeedLabel);
    bottom->addStretch();
    column->addLayout(bottom);
    setDownloadSpeed(QStringLiteral("--"));
    setDiskSpeed(QStringLiteral("--"));

    // A tool app gets neither the button nor the icon's click; eventFilter ignores its labels as
    // well.
    if (m_isToolApp) {
        m_stateButton->setHidden(true);
    } else {
        connect(m_iconButton, &QPushButton::clicked, this, &KivMenuDownloadItem::openGamePage);
    }
    // Labels have no clicked signal, so their clicks are caught in eventFilter. The two buttons
    // are watched for the cursor change only.
    for (QWidget *watched : {static_cast<QWidget *>(m_iconButton),
                             static_cast<QWidget *>(m_nameLabel),
                             static_cast<QWidget *>(m_statusLabel),
                             static_cast<QWidget *>(m_stateButton)})
        watched->installEventFilter(this);
    connect(m_stateButton, &QPushButton::clicked, this,
            &KivMenuDownloadItem::onStateButtonClicked);
}

void KivMenuDownloadItem::setDownloadSpeed(const QString &value)
{
    m_downloadSpeedLabel->setText(speedText(QT_TRANSLATE_NOOP("KIV", "download-speed"), value));
}

void KivMenuDownloadItem::setDiskSpeed(const QString &value)
{
    m_diskSpeedLabel->setText(speedText(QT_TRANSLATE_NOOP("KIV", "disk-speed"), value));
}

void KivMenuDownloadItem::setIcon(const QImage &image)
{
    // The placeholder colour is removed first, otherwise it would show through transparent parts
    // of the icon.
    m_iconButton->setStyleSheet(QStringLiteral(
        "#downloadItemIcon{border:none;border-radius:8px;background:transparent;}"));
    m_iconButton->setIcon(QPixmap::fromImage(image));
}

// Only 1, 4, 7, 11 and 15 change m_status; the other cases touch just the widgets. An unknown
// status is logged and leaves the entry as it was.
void KivMenuDownloadItem::updateStatus(int status)
{
    switch (status) {
    case 1:
    case 7:
        // Resume (7) is stored as 1, which lets progress updates through again. The status line is
        // left alone and keeps its loading text until the next progress arrives.
        m_status = 1;
        m_stateButton->setIcon(QIcon(kDownloadIcon));
        break;
    case 3:
    case 6:
    case 9:
        m_stateButton->setIcon(QIcon(kDownloadIcon));
        break;
    case 4:
        m_status = 4;
        m_stateButton->setIcon(QIcon(kPauseIcon));
        m_statusLabel->setText(kivTr("download-pause"));
        setDownloadSpeed(QStringLiteral("--"));
        setDiskSpeed(QStringLiteral("--"));
        break;
    case 10:
        // m_status keeps its earlier value here, so status() does not report 10.
        m_stateButton->setIcon(QIcon(kPauseIcon));
        m_statusLabel->setText(kivTr("no-download-task-at-this-moment"));
        m_stateButton->setEnabled(false);
        break;
    case 11:
        m_status = 11;
        m_stateButton->setIcon(QIcon(kFinishedIcon));
        m_statusLabel->setText(kivTr("download-complete"));
        break;
    case 15:
        // Leaving state 1 also shuts out late progress updates, so the 100% set below is not
        // overwritten by them.
        m_status = 15;
        m_statusLabel->setText(kivTr("download-verifying"));
        setDownloadSpeed(QStringLiteral("--"));
        m_percentLabel->setText(QStringLiteral("100%"));
        m_progressBar->setValue(100);
        // For download type 2 the bar's second value is filled too.
        if (ModelProvider::getModel<GameRegularModel>()->getDownloadType(gameId()) == 2)
            m_progressBar->setProgressValue(100);
        break;
    default:
        qDebug().noquote() << QStringLiteral("Download Status[download menu]: %1 not recognized.")
                                      .arg(status);
    }
}

void KivMenuDownloadItem::setDownloadProgress(const QString &progress,
                                              const QString &currentSize,
                                              const QString &totalSize, const QString &status,
                                              const QString &speed, bool mainBar,
                                              bool showPercentAndStatus)
{
    // An update that arrives after a pause would otherwise overwrite the paused text and the "--"
    // speeds.
    if (m_status != 1)
        return;
    // With "42.5%" the chosen bar value becomes 42, and the label, if it is to be shown, reads
    // "42.5%".
    const QString number = leadingNumber(progress);
    if (mainBar)
        m_progressBar->setValue(barValue(number));
    else
        m_progressBar->setProgressValue(barValue(number));
    if (showPercentAndStatus)
        m_percentLabel->setText(percentText(number));
    m_sizeLabel->setText(QStringLiteral("%1 / %2").arg(currentSize, totalSize));
    // The word "default" in place of a speed marks verification; it must not reach the label as if
    // it were a speed.
    const bool verifying = speed == QLatin1String("default");
    setDownloadSpeed(verifying ? QStringLiteral("--") : speed);
    // Without the percentage the caller's status is shown as it came. With it, verification wins,
    // then the two known phases, and anything else becomes the general downloading text. The
    // comparisons use translated strings, so the status has to arrive in the current language to
    // match.
    if (!showPercentAndStatus)
        m_statusLabel->setText(status);
    else if (verifying)
        m_statusLabel->setText(kivTr("download-verifying"));
    else if (status == kivTr("begin-downloading-index-file"))
        m_statusLabel->setText(kivTr("begin-downloading-index-file"));
    else if (status == kivTr("game-installing-status"))
        m_statusLabel->setText(status);
    else
        m_statusLabel->setText(kivTr("game-downloading-status"));
}

// Disk work drives the bar's main value, so a download running alongside it should report with
// mainBar false. The status text is ignored, and the download size and speed stay as they are.
void KivMenuDownloadItem::setBuildProgress(const QString &progress, const QString &currentSize,
                                           const QString &totalSize, const QString &,
                                           const QString &speed, bool showPercent)
{
    if (m_status != 1)
        return;
    const QString number = leadingNumber(progress);
    m_progressBar->setValue(barValue(number));
    if (showPercent)
        m_percentLabel->setText(percentText(number));
    m_diskSizeLabel->setText(QStringLiteral("%1 / %2").arg(currentSize, totalSize));
    setDiskSpeed(speed);
}

// Not tied to m_status, so it also works in state 15, where the other progress methods return
// early. A progress of 57.38 sets the bar to 57 and the text to "57.4%"; only the bar's value is
// limited to 0 to 100.
void KivMenuDownloadItem::setVerifyProgress(float progress)
{
    m_statusLabel->setText(kivTr("game_file_verifing"));
    m_progressBar->setValue(std::clamp(int(progress), 0, 100));
    m_progressBar->setProgressValue(100);
    m_percentLabel->setText(QStringLiteral("%1%").arg(double(progress), 0, 'f', 1));
}

void KivMenuDownloadItem::showError(int errorCode)
{
    const QFontMetrics metrics(m_statusLabel->font());
    // Room for three dots is taken off the limit: with dots 4 px wide, 440 becomes 428. A longer
    // message is cut at its right end.
    const int width = kErrorTextWidth - 3 * metrics.horizontalAdvance(QLatin1Char('.'));
    m_statusLabel->setText(
        metrics.elidedText(kivTr(errorKey(errorCode, gameId())), Qt::ElideRight, width));
}

void KivMenuDownloadItem::setDiskInfoVisible(bool visible)
{
    m_diskIcon->setVisible(visible);
    m_diskSizeLabel->setVisible(visible);
    m_diskSpeedLabel->setVisible(visible);
}

void KivMenuDownloadItem::openGamePage()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The menu is asked to hide before the scene changes, so it does not stay open over the game's
    // page.
    emit games->sigHideDownloadMenu();
    emit games->sigSwitchSceneFromElsewhere(ui::SceneTypeGame, gameId());
}

bool KivMenuDownloadItem::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false passes the event on to the watched widget; true keeps it from getting there.
    if (m_isToolApp)
        return false;
    const bool isButton = qobject_cast<QPushButton *>(watched) != nullptr;
    const bool isLabel = qobject_cast<QLabel *>(watched) != nullptr;
    if (!isButton && !isLabel)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        setCursor(Qt::PointingHandCursor);
        return true;
    case QEvent::Leave:
        if (!isButton)
            return false;
        unsetCursor();
        return true;
    case QEvent::MouseButtonRelease:
        // A release on a button must go through, because QPushButton needs it to emit clicked. On
        // a label it opens the page, whichever mouse button was used.
        if (!isLabel)
            return false;
        openGamePage();
        return true;
    default:
        return false;
    }
}

void KivMenuDownloadItem::onStateButtonClicked()
{
    // Complete (11) and verifying (15) entries ignore the click.
    if (m_status == 1)
        pause();
    else if (m_status == 4)
        resume();
}

void KivMenuDownloadItem::pause()
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    if (m_isToolApp) {
        state->pauseToolApp(gameId(), true);
    } else {
        if (ModelProvider::getModel<MyGamesModel>()->getAppType(gameId())) {
            NuboManager &nubo = NuboManager::getInstance();
            // The emulator's record is updated before the pause request goes out. It is cleared as
            // well only if the emulator counts as installed and its uninstaller is really on disk.
            nubo.setGameDownloading(gameId(), false);
            const auto repository = ModelProvider::getModel<RepositoryModel>();
            const QString uninstaller = repository->installPath(kEmulatorId) + QLatin1Char('/')
                                        + platform::programFileName(QStringLiteral("uninstall.exe"));
            if (repository->isNuboInstalled() && QFileInfo::exists(uninstaller))
                nubo.clearGameDownloading(gameId());
        }
        state->pauseGame(gameId(), true);
    }
    m_statusLabel->setText(kivTr("download-loading"));
}

void KivMenuDownloadItem::resume()
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    if (m_isToolApp) {
        state->pauseToolApp(gameId(), false);
    } else {
        const bool emulator = ModelProvider::getModel<MyGamesModel>()->getAppType(gameId());
        NuboManager &nubo = NuboManager::getInstance();
        // The game's own id does not block it, so only a different game does. If game 7 is
        // recorded as downloading, resuming 9 shows the dialog and returns before pauseGame; entry
        // 9 stays paused with its status line unchanged.
        if (emulator && nubo.isGameDownloading() && nubo.getDownloadingGameId() != gameId()) {
            SPDLOG_INFO("other nubo game is downloading");
            showMulDownloadTips();
            return;
        }
        state->pauseGame(gameId(), false);
        if (emulator)
            nubo.setGameDownloading(gameId(), true);
    }
    m_statusLabel->setText(kivTr("download-loading"));
}

void KivMenuDownloadItem::showMulDownloadTips()
{
    // Created at the first refusal and reused later, so the log connections are made once per
    // dialog. If the main window has destroyed it, the QPointer is null and a new one is built.
    if (!m_queueDialog) {
        m_queueDialog = new CommonConfirmDialog(kivTr("apk_install_queue"), getMainWindow(),
                                                kivTr("got-it"));
        const auto log = [] { SPDLOG_INFO("m_nuboGameMulDownloadingDialog accepted click"); };
        connect(m_queueDialog, &QDialog::accepted, this, log);
        connect(m_queueDialog, &QDialog::rejected, this, log);
    }
    // open() returns at once instead of waiting for the answer; either answer is only logged.
    m_queueDialog->open();
}
