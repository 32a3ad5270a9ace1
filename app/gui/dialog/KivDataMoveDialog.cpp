/*
 * Moves a game's data to another folder through two stacked pages: one to choose the target, one
 * for progress and outcome. A typed or browsed path goes through onPathEdited and validatePath to
 * the view model's checkSpace; updateSpaceInfo turns sizes and any standing path error into the
 * move button's state. onMoveDir repeats the checks, switches the page and calls moveTo, after
 * which the view model's signals drive the page. m_moving and m_stopping decide what a close
 * request does: close at once, ask the move to stop, or nothing while a stop is pending.
 */
#include "KivDataMoveDialog.h"

#include "ControlStyle.h"
#include "DataMoveJournal.h"
#include "Directories.h"
#include "FileGui.h"
#include "FolderPicker.h"
#include "KivLottieLabel.h"
#include "KivMainViewManager.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SizeText.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char kWarningIcon[] = ":/svg/svg/download/ic_space_warning.svg";
constexpr char kRowLabelStyle[] = "font-size: 14px; color: rgba(255, 255, 255, 90%);";
// The fields' frame: the red of the design marks the field being edited.
constexpr char kOldDirStyle[]
    = "QLineEdit{font-size: 14px; background: rgba(255, 255, 255, 4%); "
      "color: rgba(255, 255, 255, 30%); border: 1px solid rgba(255, 255, 255, 12%); "
      "border-radius: 4px;} QLineEdit:focus{border-color: #DC1833;}";
constexpr char kNewDirStyle[]
    = "QLineEdit{font-size: 14px; background: transparent; color: rgba(255, 255, 255, 90%); "
      "border: 1px solid rgba(255, 255, 255, 20%); border-radius: 4px;} "
      "QLineEdit:focus{border-color: #DC1833;}";
// The %1 takes the colour that updateSpaceInfo picks.
constexpr char kSpaceStyle[] = "font-size: 12px;color: %1";
constexpr char kErrorStyle[] = "font-size: 12px; color: #EB2F39;";
constexpr char kStatusStyle[] = "font-size: 14px; color: rgba(255, 255, 255, 70%);";
constexpr char kProgressStyle[]
    = "QProgressBar{color: transparent; background: rgba(0, 0, 0, 0.5); border-radius: 0px; "
      "border: none;}"
      "QProgressBar::chunk{background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, "
      "stop: 0 #DB082C, stop: 1 #FF5340);}";
// Pixels available to the current folder's text before showCurrentFolder elides it.
constexpr int kOldDirTextWidth = 282;
// Content heights of the two pages, applied when onMoveDir and showChoosePage switch between them.
constexpr int kProgressPageHeight = 158;
constexpr int kChoosePageHeight = 244;

// `key` is a translation key, looked up here. QT_TRANSLATE_NOOP at a call returns its text
// unchanged and only marks it for Qt's translation tools.
QLabel *newRowLabel(const char *key, QWidget *parent)
{
    auto *label = new QLabel(kivTr(key), parent);
    label->setFixedHeight(17);
    label->setStyleSheet(QString::fromLatin1(kRowLabelStyle));
    return label;
}

QLabel *newWarningIcon(const char *name, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setFixedSize(16, 16);
    icon->setScaledContents(true);
    icon->setPixmap(QIcon(QString::fromLatin1(kWarningIcon)).pixmap(16, 16));
    // Hidden until updateSpaceInfo or showPathError has something to warn about.
    icon->hide();
    return icon;
}

// A stock button at least `width` wide, so that a longer translation still fits.
QPushButton *newStockButton(int style, int width, const char *key, const char *name,
                            QWidget *parent)
{
    KivBasePushButton *button = createStyledPushButton(style, 14, 1);
    button->setParent(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(kivTr(key));
    button->setMinimumWidth(width);
    return button;
}

// A 32 px high path field with 14 px text and room for 12 px at its right end.
void styleField(QLineEdit *edit, const char *style)
{
    QFont font = edit->font();
    font.setPixelSize(14);
    edit->setFont(font);
    edit->setFixedHeight(32);
    edit->setTextMargins(0, 0, 12, 0);
    edit->setStyleSheet(QString::fromLatin1(style));
}

// Why a copy failed, in the player's words.
QString failureReason(const QtFileError &fileError)
{
    // Two signs lead to the disk-full message: the resource error code, or a text beginning with
    // "Cannot create". These tests come before the general message, which shows the raw code and
    // text.
    if (fileError.code == QFileDevice::ResourceError
        || fileError.text.startsWith(QLatin1String("Cannot create"), Qt::CaseInsensitive))
        return kivTr("disk-not-enough");
    if (fileError.text.startsWith(QLatin1String("Failure to write block"), Qt::CaseInsensitive))
        return kivTr("cache-not-enough");
    // The code is filled in before the text, so a percent sign in the system's text cannot be
    // taken for a placeholder.
    return kivTr("data-move-failed-reason-code")
        .arg(static_cast<int>(fileError.code))
        .arg(fileError.text);
}

} // namespace

KivDataMoveDialog::KivDataMoveDialog(int gameId, int gameContentId, QWidget *parent)
    : DialogBase(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft, getMainWindow(), true)
    , m_gameId(gameId)
    , m_viewModel(KivDataMoveDialogViewModel::create(this))
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        m_displayName = QString::fromStdString(games->getGameDisplayName(gameId));
    setTitle(kivTr("data-move-dir"));
    setContentWidth(480);
    // A click on an empty part of the dialog takes the focus from the path field, which fires its
    // editingFinished and so checks the typed path.
    setFocusPolicy(Qt::ClickFocus);

    m_pages = new QStackedWidget(panel());
    m_pages->setObjectName(QStringLiteral("dataMovePages"));
    m_pages->setContentsMargins(20, 8, 20, 20);
    auto *choosePage = new QWidget(m_pages);
    auto *progressPage = new QWidget(m_pages);
    buildChoosePage(choosePage);
    buildProgressPage(progressPage);
    m_pages->addWidget(choosePage);
    m_pages->addWidget(progressPage);
    contentLayout()->addWidget(m_pages, 1);

    // The ids must be handed over before sourcePath is read below.
    m_viewModel->init({{QStringLiteral("game_id"), QString::number(gameId)},
                       {QStringLiteral("game_content_id"), QString::number(gameContentId)}});
    showCurrentFolder(m_viewModel->sourcePath());

    connect(m_viewModel.get(), &KivDataMoveDialogViewModel::sigUpdateMoveProgress, this,
            &KivDataMoveDialog::onUpdateMoveProgress);
    connect(m_viewModel.get(), &KivDataMoveDialogViewModel::sigMoveFinish, this,
            &KivDataMoveDialog::onMoveFinish);
    connect(m_viewModel.get(), &KivDataMoveDialogViewModel::sigMoveStoped, this,
            &KivDataMoveDialog::onMoveStoped);
}

KivDataMoveDialog::~KivDataMoveDialog() = default;

void KivDataMoveDialog::buildChoosePage(QWidget *page)
{
    QVBoxLayout *layout = newVBoxLayout();
    layout->setSpacing(8);
    page->setLayout(layout);

    QHBoxLayout *oldRow = newHBoxLayout();
    oldRow->setSpacing(12);
    oldRow->addWidget(newRowLabel(QT_TRANSLATE_NOOP("KIV", "old-dir"), page));
    m_oldDirEdit = new QLineEdit(page);
    m_oldDirEdit->setObjectName(QStringLiteral("oldDirEdit"));
    m_oldDirEdit->setReadOnly(true);
    m_oldDirEdit->setFocusPolicy(Qt::NoFocus);
    // styleField sets a 12 px right text margin, which is replaced below once the button's width
    // is known; it therefore has to run first.
    styleField(m_oldDirEdit, kOldDirStyle);
    QHBoxLayout *inField = newHBoxLayout();
    inField->setContentsMargins(0, 0, 6, 0);
    inField->addStretch();
    QPushButton *openDir
        = newStockButton(3, 0, QT_TRANSLATE_NOOP("KIV", "open-dir"), "openDirButton", m_oldDirEdit);
    inField->addWidget(openDir, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_oldDirEdit->setLayout(inField);
    // The text ends before the button that sits inside the field.
    m_oldDirEdit->setTextMargins(0, 0, openDir->sizeHint().width() + 6, 0);
    oldRow->addWidget(m_oldDirEdit, 1);
    // A layout has no fixed height of its own, so the row is wrapped in a widget that holds it at
    // 32 px.
    auto *oldRowWidget = new QWidget(page);
    oldRowWidget->setFixedHeight(32);
    oldRowWidget->setLayout(oldRow);
    layout->addWidget(oldRowWidget);
    layout->addSpacing(8);

    QHBoxLayout *newRow = newHBoxLayout();
    newRow->setSpacing(12);
    newRow->addWidget(newRowLabel(QT_TRANSLATE_NOOP("KIV", "new-dir"), page));
    m_newDirEdit = new QLineEdit(page);
    m_newDirEdit->setObjectName(QStringLiteral("newDirEdit"));
    m_newDirEdit->setFocusPolicy(Qt::ClickFocus);
    styleField(m_newDirEdit, kNewDirStyle);
    m_newDirEdit->setPlaceholderText(kivTr("input-install-dir"));
    QPalette palette = m_newDirEdit->palette();
    // The style sheet sets no placeholder colour, so it comes from the palette, in all three
    // groups to look the same with or without focus. Alpha 76 of 255 is about 30 %.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, QColor(255, 255, 255, 76));
    m_newDirEdit->setPalette(palette);
    newRow->addWidget(m_newDirEdit, 1);
    QPushButton *browseButton = newStockButton(0, 72, "browse", "browseButton", page);
    newRow->addWidget(browseButton);
    auto *newRowWidget = new QWidget(page);
    newRowWidget->setFixedHeight(32);
    newRowWidget->setLayout(newRow);
    layout->addWidget(newRowWidget);
    layout->addSpacing(3);

    QVBoxLayout *spaceBlock = newVBoxLayout();
    spaceBlock->setSpacing(6);
    QHBoxLayout *spaceRow = newHBoxLayout();
    m_spaceIcon = newWarningIcon("spaceIcon", page);
    m_spaceLabel = new QLabel(page);
    m_spaceLabel->setObjectName(QStringLiteral("spaceLabel"));
    // The 480 px content width less the 20 px page margins on both sides leaves 440; longer text
    // wraps.
    m_spaceLabel->setFixedWidth(440);
    m_spaceLabel->setWordWrap(true);
    spaceRow->addWidget(m_spaceIcon);
    spaceRow->addWidget(m_spaceLabel);
    spaceRow->addStretch();
    QHBoxLayout *errorRow = newHBoxLayout();
    m_errorIcon = newWarningIcon("errorIcon", page);
    m_errorLabel = new QLabel(page);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setFixedWidth(440);
    m_errorLabel->setMinimumHeight(16);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(QString::fromLatin1(kErrorStyle));
    errorRow->addWidget(m_errorIcon);
    errorRow->addWidget(m_errorLabel);
    errorRow->addStretch();
    spaceBlock->addLayout(spaceRow);
    spaceBlock->addLayout(errorRow);
    layout->addLayout(spaceBlock);
    layout->addSpacing(21);

    QHBoxLayout *buttons = newHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch();
    m_moveButton = newStockButton(1, 72, QT_TRANSLATE_NOOP("KIV", "data-move"), "moveButton", page);
    // Stays off until updateSpaceInfo finds a target path, enough space, a source and no path
    // error.
    m_moveButton->setEnabled(false);
    QPushButton *cancel = newStockButton(0, 72, "cancel", "chooseCancelButton", page);
    buttons->addWidget(m_moveButton, 0, Qt::AlignRight | Qt::AlignBottom);
    buttons->addWidget(cancel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(buttons);

    connect(openDir, &QPushButton::clicked, this,
            [this] { Util::File::openInExplorer(m_viewModel->sourcePath()); });
    connect(browseButton, &QPushButton::clicked, this, &KivDataMoveDialog::browse);
    // editingFinished comes on Return or when the field loses focus, so the disk is not checked at
    // every keystroke.
    connect(m_newDirEdit, &QLineEdit::editingFinished, this,
            [this] { onPathEdited(m_newDirEdit->text()); });
    connect(m_moveButton, &QPushButton::clicked, this, &KivDataMoveDialog::onMoveDir);
    // Cancel closes through accept, so it does not pass through the overridden reject and its stop
    // logic.
    connect(cancel, &QPushButton::clicked, this, &QDialog::accept);
}

void KivDataMoveDialog::buildProgressPage(QWidget *page)
{
    QVBoxLayout *layout = newVBoxLayout();
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);
    page->setLayout(layout);

    QHBoxLayout *statusRow = newHBoxLayout();
    statusRow->setSpacing(8);
    m_spinner = new KivLottieLabel(QSize(16, 16), page);
    m_spinner->setObjectName(QStringLiteral("moveSpinner"));
    m_spinner->setFixedSize(16, 16);
    m_spinner->setScaledContents(true);
    m_spinner->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    m_spinner->hide();
    m_statusLabel = new QLabel(page);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setStyleSheet(QString::fromLatin1(kStatusStyle));
    statusRow->addWidget(m_spinner, 0, Qt::AlignTop);
    statusRow->addWidget(m_statusLabel, 1);
    layout->addLayout(statusRow);
    layout->addStretch();

    QHBoxLayout *buttons = newHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch();
    m_modifyPathButton = newStockButton(1, 88, QT_TRANSLATE_NOOP("KIV", "data-move-modify-path"),
                                        "modifyPathButton", page);
    m_progressCancelButton = newStockButton(0, 72, "cancel", "progressCancelButton", page);
    m_confirmButton = newStockButton(1, 72, "confirm", "confirmButton", page);
    // All three share one row. resetMoveUi hides them, and each outcome shows its own: confirm
    // after success, modify path and cancel after a failure.
    for (QPushButton *button : {m_modifyPathButton, m_progressCancelButton, m_confirmButton})
        buttons->addWidget(button, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(buttons);

    m_progressBar = new QProgressBar(page);
    m_progressBar->setObjectName(QStringLiteral("moveProgress"));
    m_progressBar->setFixedHeight(6);
    // Whole percent, matching the conversion in onUpdateMoveProgress.
    m_progressBar->setRange(0, 100);
    m_progressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));
    layout->addWidget(m_progressBar);

    connect(m_modifyPathButton, &QPushButton::clicked, this, &KivDataMoveDialog::showChoosePage);
    // accept can serve here because this button is hidden while a move runs; it appears only after
    // a failure.
    connect(m_progressCancelButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
}

void KivDataMoveDialog::showCurrentFolder(const QString &folder)
{
    const QString text = QDir::toNativeSeparators(folder);
    m_oldDirEdit->ensurePolished(); // the field's font comes with its style sheet
    const QFontMetrics metrics(m_oldDirEdit->font());
    // A long path ends in an ellipsis, so that the player sees it is cut.
    m_oldDirEdit->setText(metrics.elidedText(text, Qt::ElideRight, kOldDirTextWidth));
    // Scrolls the field back to its start, so that the drive and first folders are visible.
    m_oldDirEdit->setCursorPosition(0);
}

// Shows the needed size, and the free space too once a target is entered. With an empty field the
// text keeps its normal colour and the button is off.
void KivDataMoveDialog::updateSpaceInfo(qint64 needBytes, qint64 freeBytes)
{
    QString text = kivTr("need-space") + QLatin1Char(' ') + Util::formatBytes(needBytes, false);
    bool enough = true;
    if (!m_newDirEdit->text().isEmpty()) {
        text += QStringLiteral("  ") + kivTr("has-space") + QLatin1Char(' ')
                + Util::formatBytes(freeBytes, false);
        // Strictly more is required: 10 GB free for 10 GB of data counts as too little.
        enough = freeBytes > needBytes;
        // Without a source there is nothing to move, whatever the target's space; a size that
        // arrives after a refused path does not open the way either.
        m_moveButton->setEnabled(enough && !m_viewModel->sourcePath().isEmpty()
                                 && m_errorLabel->text().isEmpty());
        if (!enough)
            text += kivTr("space-no-enough");
    } else {
        m_moveButton->setEnabled(false);
    }
    m_spaceLabel->setText(text);
    // Set on every call, because the colour must also go back to normal when a roomier target
    // follows a full one.
    m_spaceLabel->setStyleSheet(
        QString::fromLatin1(kSpaceStyle)
            .arg(enough ? QStringLiteral("#b2ffffff") : QStringLiteral("#EB2F39")));
    m_spaceIcon->setVisible(!enough);
}

void KivDataMoveDialog::showPathError(const char *key)
{
    m_errorIcon->show();
    // The text is also state: updateSpaceInfo keeps the move button off while this label is not
    // empty, so it has to be cleared before a new path can be accepted.
    m_errorLabel->setText(kivTr(key));
    m_moveButton->setEnabled(false);
}

// Checks from the plain text to the disk and stops at the first failure, leaving its message on
// the page. On the way it rewrites the field with the normalised target, so callers must read the
// path from the field afterwards, not from their own copy. Recovery has to stay between the last
// two tests: after the overlap test, so that it is not run on the source, and before the emptiness
// test, so that leftovers do not count as the player's files.
bool KivDataMoveDialog::validatePath(const QString &text)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (text.isEmpty()) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "folder-is-empty"));
        return false;
    }
    if (Util::hasIllegalPathChars(text)) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "install-path-warning-tips"));
        return false;
    }
    // Applies only to games that demand it; without the games model the test is skipped.
    if (games && games->getMustEnPath(m_gameId) && !Util::isPathCharsValid(text)) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "install_path_en_only"));
        return false;
    }
    if (!Util::isValidDrivePath(text)) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "folder-not-invalid"));
        return false;
    }
    // The raw text had to pass the drive test first: absoluteFilePath would turn a relative
    // "Games" into a folder under the process's working directory.
    const QString target = normalizeTarget(text);
    m_newDirEdit->setText(target);
    if (!Util::checkDirWritable(target)) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "folder-no-perm"));
        return false;
    }
    const QString source = m_viewModel->sourcePath();
    // Besides the designed comparison, a target may not overlap the source in any way: the
    // move cannot take a folder into itself, and a roll-back would then touch the source.
    if (target.compare(source, Qt::CaseInsensitive) == 0
        || (!source.isEmpty() && Util::pathsOverlap(target, source))) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "folder-is-same"));
        return false;
    }
    // What an earlier move there left when it was cut off goes first.
    DataMoveJournal::recover(target);
    // Only a new or empty folder, so that nothing of the player's is overwritten or removed.
    if (Util::hasEntries(target)) {
        showPathError(QT_TRANSLATE_NOOP("KIV", "folder-not-empty"));
        return false;
    }
    return true;
}

// Makes the path absolute and adds the game's own folder name unless it already ends with it. For
// a game installed in "Abc", "D:/Games/" becomes "D:\Games\Abc" on Windows, and a second pass
// leaves that unchanged. This matters because onMoveDir validates a path that onPathEdited has
// already normalised.
QString KivDataMoveDialog::normalizeTarget(const QString &text) const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const QString name
        = games ? QString::fromStdString(games->getInstallDirForGame(m_gameId)) : QString();
    QString path = QDir::cleanPath(QFileInfo(text).absoluteFilePath());
    if (!path.endsWith(name, Qt::CaseInsensitive))
        path = QDir(path).absoluteFilePath(name);
    return QDir::toNativeSeparators(path);
}

void KivDataMoveDialog::onPathEdited(const QString &text)
{
    // Drops the previous target first, so that a refused or emptied path is not judged by the
    // space found for the old one.
    m_viewModel->checkSpace(QString());
    m_errorIcon->hide();
    // An old message must go before the new check, or updateSpaceInfo would still see it and keep
    // the button off.
    m_errorLabel->clear();
    // An emptied field is not reported as an error here; the empty-folder message comes from
    // validatePath when it is called by onMoveDir.
    if (!text.isEmpty() && validatePath(text))
        m_viewModel->checkSpace(m_newDirEdit->text());
}

void KivDataMoveDialog::browse()
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    QString start = repo ? repo->defaultGamePath() : QString();
    // Without a repository model or a default game folder, browsing starts at the root of the file
    // system.
    if (start.isEmpty())
        start = QDir::rootPath();
    const QString folder = pickFolder(nullptr, start);
    // A cancelled picker leaves the field and its messages as they were.
    if (folder.isEmpty())
        return;
    m_newDirEdit->setText(QDir::toNativeSeparators(folder));
    // setText does not emit editingFinished, so the check is started by hand.
    onPathEdited(m_newDirEdit->text());
}

// Starts the move after validating again, since the folder may have changed on disk after the last
// edit. Each refusal before the page switch leaves the player on the choose page.
void KivDataMoveDialog::onMoveDir()
{
    if (m_viewModel->sourcePath().isEmpty())
        return;
    m_errorIcon->hide();
    m_errorLabel->clear();
    if (!validatePath(m_newDirEdit->text()))
        return;
    // The button's state may belong to an earlier text: the space is checked for this target.
    const QString target = m_newDirEdit->text();
    if (!m_viewModel->checkSpace(target))
        return;

    m_pages->setCurrentIndex(1);
    setContentHeight(kProgressPageHeight);
    // Must come before the next lines: it clears m_moving and hides the progress bar, which are
    // then set and shown for this move.
    resetMoveUi();
    m_moving = true;
    setStatus(kivTr("data-move-ing").arg(m_displayName));
    m_progressBar->setValue(0);
    m_progressBar->show();
    // A false result means the move did not start. The page then offers another path or cancel,
    // and resetMoveUi clears m_moving so that closing works normally.
    if (!m_viewModel->moveTo(QDir::fromNativeSeparators(target))) {
        resetMoveUi();
        setStatus(kivTr("data-move-failed").arg(m_displayName) + kivTr("folder-no-perm"));
        m_modifyPathButton->show();
        m_progressCancelButton->show();
    }
}

void KivDataMoveDialog::onUpdateMoveProgress(float precent)
{
    // The fraction is cut to whole percent and clamped: 0.426 shows 42, and 1.2 shows 100.
    m_progressBar->setValue(qBound(0, static_cast<int>(precent * 100), 100));
}

void KivDataMoveDialog::onMoveFinish(bool result, QtFileError fileError)
{
    m_progressBar->setValue(100);
    // The outcome appears after a delay, with the bar left at 100 meanwhile. The lambda copies the
    // result and error because it outlives this call, and with `this` as context it is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(kOutcomeDelayMs, this, [this, result, fileError] {
        // A stop may have been requested just as the move ended; clearing the flag lets the dialog
        // close again.
        m_stopping = false;
        if (!result) {
            showMoveFailure(fileError);
            return;
        }
        resetMoveUi();
        setStatus(kivTr("data-move-success").arg(m_displayName));
        m_confirmButton->show();
    });
}

void KivDataMoveDialog::showMoveFailure(const QtFileError &fileError)
{
    resetMoveUi();
    setStatus(kivTr("data-move-failed").arg(m_displayName) + failureReason(fileError));
    m_modifyPathButton->show();
    m_progressCancelButton->show();
}

// Ends the stop that reject began: the message stays for the delay, then the dialog closes.
void KivDataMoveDialog::onMoveStoped()
{
    m_spinner->hide();
    setStatus(kivTr("data-move-stoped"));
    QTimer::singleShot(kOutcomeDelayMs, this, [this] {
        m_stopping = false;
        // Closes through done directly, without another pass through reject.
        done(QDialog::Rejected);
    });
}

// Every close that arrives as a rejection comes here, the title bar's button included. An idle
// dialog closes; during a move the first request only asks the view model to stop, and the dialog
// closes later in onMoveStoped, or shows the result if onMoveFinish comes instead.
void KivDataMoveDialog::reject()
{
    // A second request while a stop is pending is ignored, so requestStop is not sent twice.
    if (m_stopping)
        return;
    if (!m_moving) {
        DialogBase::reject();
        return;
    }
    resetMoveUi();
    m_stopping = true;
    m_spinner->show();
    setStatus(kivTr("data-move-stoping"));
    // Has to follow resetMoveUi, which enables the button again.
    closeButton()->setEnabled(false);
    m_viewModel->requestStop();
}

// Returns the page to a neutral state from which each caller shows what it needs. It leaves
// m_stopping and the status text alone; those belong to the callers.
void KivDataMoveDialog::resetMoveUi()
{
    closeButton()->setEnabled(true);
    // The list's type is written out because the members point to different widget classes, from
    // which a bare braced list could not deduce one type.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_spaceIcon, m_errorIcon, m_spinner, m_progressBar, m_confirmButton,
             m_progressCancelButton, m_modifyPathButton})
        widget->hide();
    m_moving = false;
}

// Goes back after a failure with the typed path still in the field, ready to be edited.
void KivDataMoveDialog::showChoosePage()
{
    m_pages->setCurrentIndex(0);
    setContentHeight(kChoosePageHeight);
}

void KivDataMoveDialog::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
}
