/*
 * Builds one notification card and carries out its clicks. A press on the card emits clicked with
 * the notification's id, and the card's own slot then asks for the feedback page or the message
 * page. A sigPushDetail that names this id skips that navigation. Both paths end in markRead,
 * which passes the id on and then updates the card's copy of the status, its badge and its title
 * colour. The link button has a separate slot that leaves the read state alone.
 */
#include "KivMessageDigest.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "KivLabels.h"
#include "KivLogoWidget.h"
#include "KivSvgWidget.h"
#include "KivTextEdit.h"
#include "LinkOpener.h"
#include "MarkNotificationRead.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <QDateTime>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The relate_type whose click leads to the feedback page instead of a message page.
constexpr int kFeedbackReply = 5;
constexpr int kUnread = 1;
constexpr int kRead = 2;
constexpr int kFeedbackPage = 2;

const char kNone[] = "none";
// Also the colour of the abstract, whether the message is read or not.
const char kReadTitleColour[] = "rgba(255,255,255,0.7)";

QString titleStyle(bool unread)
{
    return KivDigestBase::textStyle(kNone, 14, 400,
                                    unread ? QStringLiteral("#F5F5F5") : kReadTitleColour);
}

// A text edit of the card: at most two rows of plain text, line height 20, no frame margins.
KivTextEdit *newCardText(const char *name, const std::string &text)
{
    auto *edit = new KivTextEdit();
    edit->setObjectName(QLatin1String(name));
    edit->setStyleSheet(QStringLiteral("#%1{background-color: transparent;}").arg(name));
    edit->setMaxRows(2);
    // The text goes in before the formats: setPlainText starts the document anew, so a frame
    // format set earlier would be lost.
    edit->setPlainText(QString::fromStdString(text));
    QTextDocument *document = edit->document();
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setBorder(0);
    document->rootFrame()->setFrameFormat(frame);
    QTextBlockFormat block;
    block.setLineHeight(20, QTextBlockFormat::SingleHeight);
    block.setTextIndent(0);
    QTextCursor cursor(document);
    // Selects the whole text, so that the block format reaches each paragraph and not just the one
    // at the cursor.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
    return edit;
}

} // namespace

// m_link is read from m_notification because the parameter has been moved from by then. Members
// are initialised in the order of their declaration, so m_notification must stay declared before
// m_link.
KivMessageDigest::KivMessageDigest(CommonDataType::Notification notification, QWidget *parent)
    : KivDigestBase(parent)
    , m_viewModel(std::make_shared<KivMessageDigestViewModel>(this))
    , m_notification(std::move(notification))
    , m_link(QString::fromStdString(m_notification.msg_data.msg_link))
{
    setFixedSize(638, 114);
    setAutoFillBackground(true);
    setProperty("MSG_ID", m_notification.id);
    setObjectName(QStringLiteral("messageDigestWidget"));
    setStyleSheet(QStringLiteral("#messageDigestWidget{background-color: transparent;}"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_backWidget = new QWidget();
    m_backWidget->setObjectName(QStringLiteral("messageDetailBackWidget"));
    m_backWidget->setAttribute(Qt::WA_StyledBackground);
    // WA_Hover makes Qt repaint the widget as the pointer enters and leaves, which the :hover rule
    // below needs to appear and clear.
    m_backWidget->setAttribute(Qt::WA_Hover);
    m_backWidget->setFixedHeight(114);
    m_backWidget->setStyleSheet(QStringLiteral(
        "#messageDetailBackWidget{background-color: transparent;}"
        "#messageDetailBackWidget:hover{background-color: rgba(255, 255, 255, 0.08);}"));
    layout->addWidget(m_backWidget);

    m_rowLayout = new QHBoxLayout(m_backWidget);
    m_rowLayout->setContentsMargins(20, 13, 20, 0);
    m_rowLayout->setSpacing(12);
    auto *column = new QWidget();
    column->setObjectName(QStringLiteral("notificationsTextWidget"));
    column->setStyleSheet(QStringLiteral("#notificationsTextWidget{background-color: transparent;}"));
    column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_rowLayout->addWidget(column, 0, Qt::AlignTop);
    m_imageWidget = new KivLogoWidget(nullptr, {});
    m_imageWidget->setObjectName(QStringLiteral("notificationsImageWidget"));
    m_imageWidget->setStyleSheet(QStringLiteral(
        "#notificationsImageWidget{border-radius: 4px; background-color: transparent;}"));
    m_imageWidget->setMaskRadius(Qt::KeepAspectRatioByExpanding, 2.0f);
    m_imageWidget->setLogoLabel(QSize(160, 90), Qt::AlignTop | Qt::AlignHCenter, 4);
    m_rowLayout->addWidget(m_imageWidget);

    auto *line = new QWidget();
    line->setObjectName(QStringLiteral("lineWidget"));
    line->setAttribute(Qt::WA_StyledBackground);
    // Centred in the 638-pixel card, the line leaves 19 pixels free on each side.
    line->setFixedSize(600, 1);
    line->setStyleSheet(QStringLiteral("#lineWidget{background-color: rgba(255,255,255,0.08);}"));
    layout->addWidget(line, 0, Qt::AlignHCenter | Qt::AlignBottom);

    buildTexts(column);

    if (m_notification.status == kUnread) {
        // The badge stands outside the layouts, and being created after m_backWidget it is stacked
        // above it. From x = 8 with a width of 6 it ends at 14, inside the row's left margin of
        // 20, so it does not cover the texts. A card built as read has no badge.
        m_badge = new KivSvgWidget(this);
        m_badge->load(QStringLiteral(":/svg/svg/notification/badge_bare_red.svg"));
        m_badge->setGeometry(8, 20, 6, 6);
    }

    const std::string &picture = m_notification.msg_data.msg_side_img;
    // A hidden widget takes no room in the row, so without a picture the texts can use the full
    // 638 - 40 = 598 pixels between the margins.
    if (picture.empty()) {
        m_imageWidget->hide();
    } else {
        m_imageWidget->updateLogo(picture);
        KivMaskLabel *label = m_imageWidget->maskLabel();
        label->setAlignment(Qt::AlignTop);
        // Set after updateLogo, the placeholder replaces whatever the label holds at that moment.
        // It is stretched to the label's current size without keeping its proportions.
        label->setPixmap(QPixmap(QStringLiteral(":/svg/svg/notification/image_failed.svg"))
                             .scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_imageWidget->show();
    }

    // Connected during construction, so the card's own slot runs before slots that are connected
    // directly to clicked later on.
    connect(this, &KivDigestBase::clicked, this, &KivMessageDigest::onMessageDetail);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(notifications.get(), &NotificationsModel::sigPushDetail, this,
                &KivMessageDigest::onPushDetail);
}

KivMessageDigest::~KivMessageDigest()
{
    qDebug() << "~KivMessageDigest";
}

// The title edit is created even for an empty title, because markRead uses m_titleEdit without a
// check. The abstract's edit exists just when there is an abstract.
void KivMessageDigest::buildTexts(QWidget *column)
{
    auto *texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);

    m_titleEdit = newCardText("messageTitle", m_notification.msg_data.msg_title);
    // A text edit gives its viewport an I-beam cursor of its own, which would hide the card's
    // cursor, so the hand is set on the viewport itself.
    m_titleEdit->viewport()->setCursor(Qt::PointingHandCursor);
    // Replaces the whole sheet that newCardText set; textStyle states the transparent background
    // again.
    m_titleEdit->setStyleSheet(titleStyle(m_notification.status == kUnread));
    texts->addWidget(m_titleEdit);

    if (!m_notification.msg_data.msg_abstract.empty()) {
        m_digestEdit = newCardText("messageDigest", m_notification.msg_data.msg_abstract);
        // Without a cursor of its own the viewport shows the card's, which is the hand while the
        // pointer is inside.
        m_digestEdit->viewport()->unsetCursor();
        m_digestEdit->setStyleSheet(textStyle(kNone, 13, 400, kReadTitleColour));
        texts->addWidget(m_digestEdit);
    }
    texts->addWidget(buildInfoRow());
}

// The date is shown on every card; the link button and the tag are left out when their texts are
// empty.
QWidget *KivMessageDigest::buildInfoRow()
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("containerWidget"));
    row->setStyleSheet(QStringLiteral("#containerWidget{background-color: transparent;}"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_dateLabel = new QLabel(dateText(m_notification.create_time));
    m_dateLabel->setFixedHeight(18);
    m_dateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dateLabel->setStyleSheet(textStyle(kNone, 12, 400, QStringLiteral("rgba(255,255,255,0.4)")));
    layout->addWidget(m_dateLabel);

    if (!m_link.isEmpty()) {
        auto *link = new KivBasePushButton();
        link->setObjectName(QStringLiteral("notificationExternalLnk"));
        link->setCursor(Qt::PointingHandCursor);
        link->setFixedSize(14, 14);
        link->setStyleSheet(QStringLiteral(
            "#notificationExternalLnk{background-color: transparent; border: none;"
            " image: url(:/svg/svg/notification/ic_external_link.svg);}"
            "#notificationExternalLnk:hover{background-color: #1effffff;}"
            "#notificationExternalLnk:pressed{background-color: #32ffffff;}"));
        connect(link, &QPushButton::clicked, this, &KivMessageDigest::openLink);
        layout->addWidget(link);
    }

    const QString tagText = QString::fromStdString(m_notification.msg_data.msg_tag);
    if (!tagText.isEmpty()) {
        auto *tag = new QLabel(tagText);
        tag->setObjectName(QStringLiteral("notificationTag"));
        tag->setAlignment(Qt::AlignCenter);
        tag->setFixedHeight(18);
        tag->setStyleSheet(
            textStyle(QStringLiteral("1px solid rgba(255,255,255,0.2)"), 12, 400,
                      QStringLiteral("rgba(255,255,255,0.6)")));
        // The width is measured before the sheet's font is sure to have reached tag->font(), so
        // size and weight are set by hand. They must match the 12 and 400 in the sheet above, or
        // the text may not fit. The 16 extra pixels leave 8 on each side, border included: a text
        // 30 wide gives a tag of 46.
        QFont font = tag->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        tag->setFixedWidth(QFontMetrics(font).horizontalAdvance(tagText) + 16);
        layout->addWidget(tag);
    }
    return row;
}

// Takes seconds since 1970 in UTC and pads with zeros: 0 gives 1970-01-01 in UTC, but 1969-12-31
// in a zone five hours behind.
QString KivMessageDigest::dateText(int createTime)
{
    // The day of that instant under the time zone's rules then, not today's offset.
    const QDate day = QDateTime::fromSecsSinceEpoch(createTime, Qt::LocalTime).date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// Acts on the press, not the release, and with whichever mouse button. QWidget's handler ignores
// the event, so the press also travels on to the card's parent.
void KivMessageDigest::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit clicked(m_notification.id);
}

void KivMessageDigest::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
}

void KivMessageDigest::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    unsetCursor();
}

void KivMessageDigest::openLink()
{
    // TolerantMode lets QUrl mend small mistakes in the link, such as a space, which becomes %20.
    Util::openExternalLink(QUrl(m_link, QUrl::TolerantMode));
}

// A model that cannot be had just skips its step; markRead at the end still runs. The two
// behaviour reports belong to the message page branch, so a feedback reply sends neither.
void KivMessageDigest::onMessageDetail()
{
    if (m_notification.relate_type == kFeedbackReply) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigFeedbackNavigate(kFeedbackPage, QVariantMap());
    } else {
        // The address is a template whose lowest marker takes the id, so with id 42 a %1 becomes
        // 42. The reports below use origin_msg_id instead.
        const QString url = QString::fromStdString(AppEnvironment::instance().platformMessageUrl())
                                .arg(m_notification.id);
        if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
            emit notifications->sigGotoMessageDetail(0, url);
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
            behavior->msgDetailShow(false, m_notification.origin_msg_id);
            behavior->myMsgClick(m_notification.origin_msg_id);
        }
    }
    markRead();
}

void KivMessageDigest::onPushDetail(int id)
{
    // Each card hears the signal for every id, so the comparison keeps the others unread.
    if (id == m_notification.id)
        markRead();
}

// Can run repeatedly: a click on a read card passes the id on again, while the local changes have
// no further effect. The badge is hidden rather than deleted, which keeps m_badge valid for the
// next call.
void KivMessageDigest::markRead()
{
    markNotificationRead(m_notification.id, kPlatformMessages);
    m_notification.status = kRead;
    if (m_badge)
        m_badge->hide();
    m_titleEdit->setStyleSheet(titleStyle(false));
}
