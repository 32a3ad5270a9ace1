/*
 * Turns an error code into a panel that says why a download or install stopped. The constructor
 * picks the buttons from the code, builds the title row and a text box that only displays, and
 * then calls showMessage, which looks the code up in a static table and fills in the sentence, the
 * title and the height. That call has to come last, because it writes through m_title and m_text
 * and measures the finished text.
 */
#include "KivDialogDownloadError.h"

#include "ControlStyle.h"
#include "FloatTitleRow.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kFolderPermissionCode = 208;
constexpr int kTextWidth = 440;
constexpr int kLineHeight = 22;

// One row per error code. Rows with a first-download key show that key when the failed
// operation was not an update. `shownCode` replaces the code before it is shown.
struct ErrorMessage
{
    int code;
    const char *key;
    // True when the translated sentence has a place for the number, which QString::arg fills in.
    bool fillsCode;
    const char *firstDownloadKey = nullptr;
    bool tipsTitle = false;
    // 0 keeps the code as it came.
    int shownCode = 0;
};

// QT_TRANSLATE_NOOP only marks the literal for Qt's translation tools and yields it unchanged. The
// lookup waits for kivTr at run time, so the table can be built before a language is chosen.
constexpr char kRuntimeUpdate[] = QT_TRANSLATE_NOOP("KIV", "game-update-runtime-error");
constexpr char kRuntimeDownload[] = QT_TRANSLATE_NOOP("KIV", "game-download-runtime-error");
constexpr char kReadWrite[] = QT_TRANSLATE_NOOP("KIV", "game-update-read-write-error");
constexpr char kNetwork[] = QT_TRANSLATE_NOOP("KIV", "nubo_neterror_tip");

// The search runs from the top, so if a code were listed twice only its first row would count.
const ErrorMessage kMessages[] = {
    {2, QT_TRANSLATE_NOOP("KIV", "download-timeout"), false},
    {9, QT_TRANSLATE_NOOP("KIV", "disk-space-is-full"), false},
    {18, QT_TRANSLATE_NOOP("KIV", "error-on-create-folder"), false},
    {32, QT_TRANSLATE_NOOP("KIV", "verify_file_fail_tip"), false},
    {33, QT_TRANSLATE_NOOP("KIV", "download_abnormal_fail_tip"), false},
    {100, kRuntimeUpdate, true, kRuntimeDownload},
    {101, kRuntimeUpdate, true, kRuntimeDownload},
    {201, kReadWrite, true},
    {202, kReadWrite, true},
    {203, kReadWrite, true},
    {204, kReadWrite, true},
    {205, kReadWrite, true},
    {208, QT_TRANSLATE_NOOP("KIV", "file_access_fail_tip"), false},
    {209, QT_TRANSLATE_NOOP("KIV", "download-param-verify-error"), true},
    {210, QT_TRANSLATE_NOOP("KIV", "downloader-need-upgrade"), false},
    {301, kRuntimeUpdate, true, kRuntimeDownload},
    {302, kRuntimeUpdate, true, kRuntimeDownload},
    {303, kRuntimeUpdate, true, kRuntimeDownload},
    {304, kRuntimeUpdate, true, kRuntimeDownload},
    {305, kRuntimeUpdate, true, kRuntimeDownload},
    {306, QT_TRANSLATE_NOOP("KIV", "game-verify-runtime-error"), true},
    {1001, kRuntimeUpdate, true, kRuntimeDownload},
    {2001, QT_TRANSLATE_NOOP("KIV", "nubo-install-error"), true},
    {2002, QT_TRANSLATE_NOOP("KIV", "nubo-apkinstall-error"), true},
    {2003, QT_TRANSLATE_NOOP("KIV", "nubo-launchplayer-error"), true, nullptr, true},
    {2106, kNetwork, true, nullptr, true, 6},
    {2128, kNetwork, true, nullptr, true, 28},
};

const ErrorMessage kUnknown{0, QT_TRANSLATE_NOOP("KIV", "unknown-error"), false};

// An unlisted code such as 7 gives kUnknown instead of failing. The rows and kUnknown have static
// storage, so the returned reference stays valid after the call.
const ErrorMessage &messageOf(int code)
{
    const auto found = std::find_if(std::begin(kMessages), std::end(kMessages),
                                    [code](const ErrorMessage &row) { return row.code == code; });
    return found == std::end(kMessages) ? kUnknown : *found;
}

} // namespace

// Passing 0 makes this a first download: code 100 then shows the download sentence, not the update
// one.
KivDialogDownloadError::KivDialogDownloadError(int errorCode, int gameId, QWidget *parent)
    : KivDialogDownloadError(errorCode, gameId, 0, parent)
{}

KivDialogDownloadError::KivDialogDownloadError(int errorCode, int gameId, int updateFlag,
                                               QWidget *parent)
    : FloatMessageBase(parent)
    , m_viewModel(std::make_shared<KivDialogDownloadErrorViewModel>(this))
    , m_errorCode(errorCode)
    , m_gameId(gameId)
    , m_updateFlag(updateFlag)
    , m_text(new QTextEdit(card()))
{
    if (m_errorCode == kFolderPermissionCode) {
        addConfirmButton(1, kivTr("vew_instruction"));
    } else {
        addConfirmButton(1, kivTr("retry-download"));
        addCancelButton(0, kivTr("feedback"));
    }

    const FloatTitleRow row = addFloatTitleRow(
        titleLayout(), card(), QStringLiteral(":/svg/svg/download/ic_space_warning.svg"),
        kivTr("download-failure"));
    m_title = row.title;
    connect(row.close, &QPushButton::clicked, this, &KivFloatWidget::reject);

    auto *textLayout = new QVBoxLayout;
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bodyLayout()->addLayout(textLayout);
    m_text->setReadOnly(true);
    // A read-only text edit still lets the user select text; this turns that off as well.
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->document()->setTextWidth(kTextWidth);
    // Without a margin the document's height is that of its lines alone, so one line gives exactly
    // kLineHeight.
    m_text->document()->setDocumentMargin(0);
    QFont font = m_text->font();
    font.setPixelSize(14);
    m_text->setFont(font);
    m_text->setStyleSheet(
        QStringLiteral("color: rgba(255,255,255,90%); border:none; background: transparent"));
    // The mouse is over the viewport, not the QTextEdit itself, so the arrow cursor has to be set
    // there to replace the text beam.
    m_text->viewport()->setCursor(Qt::ArrowCursor);
    textLayout->addWidget(m_text);

    showMessage();
}

KivDialogDownloadError::~KivDialogDownloadError()
{
    qDebug("~KivDialogDownloadError");
}

// Meant to run once per panel: it can overwrite m_errorCode with a number that has no row of its
// own, and a second run would then find kUnknown.
void KivDialogDownloadError::showMessage()
{
    // The row must be found by the original code, before the replacement below. For 2106 the
    // lookup gives the network row, m_errorCode becomes 6, and the sentence is filled with 6.
    const ErrorMessage &message = messageOf(m_errorCode);
    if (message.shownCode)
        m_errorCode = message.shownCode;
    if (message.tipsTitle)
        m_title->setText(kivTr("dialog_title_tips"));
    // Only a row with a second key depends on the flag: code 301 takes kRuntimeDownload when
    // m_updateFlag is 0 and kRuntimeUpdate otherwise, while 201 shows kReadWrite in both cases.
    const char *key
        = message.firstDownloadKey && !m_updateFlag ? message.firstDownloadKey : message.key;
    QString text = kivTr(key);
    if (message.fillsCode)
        text = text.arg(m_errorCode);
    // Setting the text replaces the document's content, so the line format has to be merged in
    // afterwards.
    m_text->setPlainText(text);

    // Every line of the text keeps the fixed line height.
    QTextBlockFormat lines;
    lines.setLineHeight(kLineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(m_text->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(lines);
    // The height depends on where the lines wrap, so the width is fixed before the document is
    // measured. Rounding up keeps a fraction of a pixel from cutting the last line.
    m_text->document()->setTextWidth(kTextWidth);
    m_text->setFixedHeight(qCeil(m_text->document()->size().height()));
}
