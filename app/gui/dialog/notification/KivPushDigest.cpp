/*
 * Builds one push card and turns its mouse events and time-out into signals. Each public
 * constructor delegates to the private one, fills either the notification or the rule, and then
 * calls build(), which lays out the frame, the texts and the picture and starts the display timer
 * last. content() picks the member that was filled, so the building steps need not ask which kind
 * of card they serve. Nothing here hides or deletes the card: closing, timing out and clicking
 * only emit signals for the owner to act on.
 */
#include "KivPushDigest.h"

#include "ControlStyle.h"
#include "KivLabels.h"
#include "KivLogoWidget.h"
#include "KivTextEdit.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "MarkNotificationRead.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPopUpOnlyScene = 2;
// Room for the check icon before the title: the icon is 20 pixels wide at x 0, which leaves a gap
// of 4.
constexpr int kCheckIndent = 24;
// Horizontal centre, top and vertical centre.
constexpr Qt::Alignment kPictureAlignment = Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter;
constexpr int kPictureCornerRadius = 4;
// Height is tight: the card's 117 less the frame's margins (6 + 6) and the row's (10 + 10) leaves
// 85 pixels for these 84.
const QSize kPictureSize(150, 84);

const char *const kPlaceholder = ":/svg/svg/notification/push_failed.svg";
const char *const kCheckIcon = ":/svg/common/svg/common/ic_check_circle_fill.svg";

// Puts one block format on the whole document of the edit.
void setBlockFormat(KivTextEdit *edit, qreal lineHeight, int lineHeightType, qreal indent)
{
    QTextBlockFormat format;
    format.setLineHeight(lineHeight, lineHeightType);
    format.setTextIndent(indent);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    format.setLeftMargin(0);
    format.setRightMargin(0);
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    // Merging sets only the properties given above and keeps the others. It reaches only the
    // blocks that exist now, so the text has to be in the edit first.
    cursor.mergeBlockFormat(format);
}

// Returns an edit without a parent; it gets one when buildTexts() adds it to the text column's
// layout.
KivTextEdit *newCardText(const char *name, int maxRows, const QString &style, const std::string &text)
{
    auto *edit = new KivTextEdit;
    edit->setObjectName(QString::fromLatin1(name));
    // The viewport covers the edit and has a cursor of its own, so a cursor set on the edit itself
    // would not show over the text.
    edit->viewport()->setCursor(Qt::PointingHandCursor);
    edit->setMaxRows(maxRows);
    edit->setStyleSheet(style);
    edit->setPlainText(QString::fromStdString(text));
    edit->setProperty("PaintCount", 0);
    return edit;
}

} // namespace

// Does not call build(): the texts come from m_notification or m_rule, which the delegating
// constructors fill only after this one has finished.
KivPushDigest::KivPushDigest(PushDigestKind kind, int id, QWidget *parent)
    : KivDigestBase(parent)
    , m_viewModel(std::make_shared<KivPushDigestViewModel>(this))
    , m_kind(kind)
    , m_id(id)
{}

// The card's id is the game id. Only the content of m_notification is filled, so a click reports
// the game id first and default values for the notification's other fields.
KivPushDigest::KivPushDigest(int gameId, QWidget *parent)
    : KivPushDigest(PushDigestKind::FromNotification, gameId, parent)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    if (notifications)
        m_notification.msg_data = notifications->getPushContent(gameId);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // An update wins over an install: with updateFlag() and isNuboApp() both true the title is
    // "update-complete". A missing model skips its check, and without either the title stays
    // "download-complete". The macro only marks the key; kivTr() translates the chosen one below.
    const char *title = QT_TRANSLATE_NOOP("KIV", "download-complete");
    if (repository && repository->updateFlag(gameId))
        title = QT_TRANSLATE_NOOP("KIV", "update-complete");
    else if (games && games->isNuboApp(gameId))
        title = QT_TRANSLATE_NOOP("KIV", "install_complete");
    m_notification.msg_data.msg_title = kivTr(title).toStdString();
    // Has to be set before build(), where buildTexts() reads it for the title's indent and the
    // icon.
    m_checkIcon = true;
    build();
}

KivPushDigest::KivPushDigest(const CommonDataType::Notification &notification, QWidget *parent)
    : KivPushDigest(PushDigestKind::FromNotification, notification.id, parent)
{
    m_notification = notification;
    build();
}

KivPushDigest::KivPushDigest(const CommonDataType::PushRule &rule, QWidget *parent)
    : KivPushDigest(PushDigestKind::FromRule, rule.id, parent)
{
    m_rule = rule;
    build();
}

KivPushDigest::~KivPushDigest()
{
    qDebug() << "~KivPushDigest";
}

// Game and message cards share the kind FromNotification, so only rule cards read m_rule.
const PushRuleContent &KivPushDigest::content() const
{
    return m_kind == PushDigestKind::FromRule ? m_rule.msg_data : m_notification.msg_data;
}

// The order matters: buildFrame() creates the text column and image area that the next two steps
// use without a null check.
void KivPushDigest::build()
{
    buildFrame();
    buildTexts();
    buildPicture();
    startTimeout();
}

void KivPushDigest::buildFrame()
{
    setObjectName(QStringLiteral("KivPushDigest"));
    // Comes before the close button is placed: the button's x is taken from width(), here 460 - 32
    // = 428.
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("#KivPushDigest{background: transparent}"));
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(10, 6, 10, 6);
    frame->setSpacing(0);

    m_backWidget = new QWidget(this);
    m_backWidget->setObjectName(QStringLiteral("pushBackWidget"));
    m_backWidget->setAttribute(Qt::WA_StyledBackground);
    m_backWidget->setStyleSheet(QStringLiteral("#pushBackWidget{background-color: rgba(18,18,20,1);"
                                               "border: 1px solid rgba(255, 255, 255, 8%);}"));
    m_backWidget->installEventFilter(this);
    frame->addWidget(m_backWidget);

    auto *row = new QHBoxLayout(m_backWidget);
    row->setSpacing(16);
    row->setContentsMargins(10, 10, 10, 10);
    m_imageArea = new QWidget(m_backWidget);
    m_imageArea->setObjectName(QStringLiteral("pushImageWidget"));
    m_imageArea->setFixedSize(kPictureSize);
    auto *imageLayout = new QVBoxLayout(m_imageArea);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_imageArea);

    m_textColumn = new QWidget(m_backWidget);
    m_textColumn->setObjectName(QStringLiteral("pushTextWidget"));
    m_textColumn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(m_textColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    row->addWidget(m_textColumn);

    // A child of the card outside every layout, created after m_backWidget and therefore stacked
    // above it. It gets no event filter, so pressing it does not count as a click on the card.
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("pushCloseButton"));
    m_closeButton->setGeometry(width() - 32, 8, 20, 20);
    m_closeButton->setStyleSheet(QStringLiteral(
        "#pushCloseButton{border: none; background: transparent;"
        "image: url(:/svg/common/svg/common/ic_close_normal.svg);}"
        "#pushCloseButton:hover{image: url(:/svg/common/svg/common/ic_close_hover.svg);}"));
    connect(m_closeButton, &QPushButton::clicked, this, &KivPushDigest::onClose);
}

void KivPushDigest::buildTexts()
{
    // The cast relies on buildFrame() having given the column a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_textColumn->layout());
    column->setContentsMargins(0, 4, 0, 0);

    m_title = newCardText("messageTitle", 1,
                          textStyle(QStringLiteral("none"), 14, 700, QStringLiteral("#FFFFFF")),
                          content().msg_title);
    // A text indent moves only the first line of a block, which is enough for a title of one row.
    setBlockFormat(m_title, 24, QTextBlockFormat::SingleHeight, m_checkIcon ? kCheckIndent : 0);
    if (m_checkIcon) {
        auto *icon = new QLabel(m_title);
        icon->setObjectName(QStringLiteral("leftBindIcon"));
        icon->setStyleSheet(QStringLiteral("#leftBindIcon{background: transparent}"));
        icon->setGeometry(0, 3, 20, 20);
        icon->setScaledContents(true);
        icon->setPixmap(QPixmap(QString::fromLatin1(kCheckIcon)));
    }
    m_title->setFixedWidth(230);

    m_abstract = newCardText("messageDigest", 3,
                             textStyle(QStringLiteral("none"), 13, 400, QStringLiteral("#F5F5F5")),
                             content().msg_abstract);
    setBlockFormat(m_abstract, 17, QTextBlockFormat::SingleHeight, 0);

    for (KivTextEdit *edit : {m_title, m_abstract}) {
        // A text edit's mouse events arrive at its viewport.
        edit->installEventFilter(this);
        edit->viewport()->installEventFilter(this);
        column->addWidget(edit);
    }
}

void KivPushDigest::buildPicture()
{
    m_picture = new KivLogoWidget(m_imageArea);
    m_picture->setObjectName(QStringLiteral("pushPictureWidget"));
    m_picture->installEventFilter(this);
    m_picture->setMaskRadius(Qt::KeepAspectRatioByExpanding, 2.0F);
    m_picture->setLogoLabel(kPictureSize, kPictureAlignment, kPictureCornerRadius);
    m_picture->setMaskState(4);
    m_imageArea->layout()->addWidget(m_picture);
    KivMaskLabel *label = m_picture->maskLabel();
    label->setAlignment(Qt::AlignCenter);
    // The scaling reads the label's size, so setLogoLabel() has to run before it. The placeholder
    // goes in first and stays when the content names no picture.
    label->setPixmap(QPixmap(QString::fromLatin1(kPlaceholder))
                         .scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (!content().msg_side_img.empty())
        m_picture->updateLogo(content().msg_side_img);
    m_picture->show();
}

void KivPushDigest::startTimeout()
{
    m_timeoutSeconds = content().popup_display_seconds;
    if (m_timeoutSeconds <= 0)
        return;
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    // A very coarse timer keeps only whole-second accuracy, so the display time is approximate.
    m_timeout->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timeout, &QTimer::timeout, this, &KivPushDigest::onTimeout);
    m_timeout->start(m_timeoutSeconds * m_secondMs);
}

void KivPushDigest::setSecondMs(int ms)
{
    m_secondMs = ms;
    // Starts the full time again, not the rest of it: 5 display seconds at 10 ms ask for 50 ms
    // from now. A card without a timer, or whose timer has fired, is left alone.
    if (m_timeout && m_timeout->isActive())
        m_timeout->start(m_timeoutSeconds * m_secondMs);
}

void KivPushDigest::onTimeout()
{
    // The list must hold this one scene and nothing else; a message with scenes 1 and 2 stays
    // unread when its card times out.
    if (m_notification.show_scene == std::vector<int>{kPopUpOnlyScene})
        markNotificationRead(m_notification.id, kPlatformMessages);
    emit sigTimerOut();
}

bool KivPushDigest::eventFilter(QObject *watched, QEvent *event)
{
    KivTextEdit *edit = nullptr;
    // The edits are still null while buildFrame() and buildTexts() run, and the filter is already
    // installed on m_backWidget by then.
    for (KivTextEdit *candidate : {m_title, m_abstract}) {
        if (candidate && (watched == candidate || watched == candidate->viewport()))
            edit = candidate;
    }
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        const bool entered = event->type() == QEvent::Enter;
        if (entered)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        if (watched == m_picture)
            m_picture->setMaskState(entered ? 1 : 0);
        else if (edit)
            edit->setUnderline(entered);
        // Swallows the event, so the watched widget does not handle the hover itself.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // All three signals go out for both kinds of card; the one that does not fit carries the
        // defaults of the member left unfilled. The card must outlive all three, so a directly
        // connected slot may not delete it on the spot.
        emit notificationClicked(m_id, m_notification.relate_type,
                                 m_notification.extra_data.view_game_app_id,
                                 m_notification.origin_msg_id);
        emit newRulesPushClicked(m_rule.match_condition.app_id);
        emit clicked(m_id);
        // Stops the release here. Passed on, it could travel up to m_backWidget, which is watched
        // too, and report the same click again.
        return true;
    default:
        return KivDigestBase::eventFilter(watched, event);
    }
}
