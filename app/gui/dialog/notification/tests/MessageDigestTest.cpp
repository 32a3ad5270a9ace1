// The message card: its layout by content and status, the local date, a click's detail or
// feedback page with the usage events and the mark-read, the external link, the picture; and the
// request adapters over the local server.
#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "KivLabels.h"
#include "KivLogoWidget.h"
#include "KivMessageDigest.h"
#include "KivSvgWidget.h"
#include "KivTextEdit.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "MarkNotificationRead.h"
#include "MyGamesModel.h"
#include "MyNotifications.h"
#include "NotificationViewTest.h"
#include "NotificationsModel.h"
#include "QtPrinters.h"
#include "SaveShot.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {

// The Qt debug lines written while it lives.
class DebugLines
{
public:
    // The message handler is process-wide, so the destructor puts the previous one back. Clearing
    // the shared lines first makes count() cover this object's lifetime only.
    DebugLines() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugLines::handle); }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    // Counts whole lines equal to the text, not lines that merely contain it; hence the trimming
    // in handle().
    int count(const QString &text) const { return s_lines.count(text); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines << message.trimmed();
    }
    // Static because Qt takes a plain function as handler, with no object to hold the lines. Two
    // live instances would share them.
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList DebugLines::s_lines;

// Parts of the title's style sheet that tell an unread card (status 1) from a read one (status 2).
const char kTitleUnread[] = "color: #F5F5F5;";
const char kTitleRead[] = "color: rgba(255,255,255,0.7);";

KivTextEdit *titleOf(const KivMessageDigest &card)
{
    return card.findChild<KivTextEdit *>("messageTitle");
}

// Shoots the card on the list's background, once its texts have been laid out by a first paint.
::testing::AssertionResult shootCard(KivMessageDigest &card, const QString &name)
{
    QWidget page;
    page.setObjectName("scrollAreaContentWidget");
    page.setStyleSheet("#scrollAreaContentWidget{background-color:#242529;}");
    page.setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&card);
    page.show();
    // This grab forces the first paint, and the event loop then delivers what that paint posted;
    // only after that is the picture saved.
    page.grab();
    QCoreApplication::processEvents();
    const auto shot = saveShot(&page, name);
    // The card belongs to the caller, often on its stack, while the page deletes its children when
    // it goes out of scope. Taking the card out of the layout and clearing its parent prevents
    // that deletion.
    layout->removeWidget(&card);
    card.setParent(nullptr);
    return shot;
}

// Null when the card has no badge, so callers that allow for a read card check the pointer first.
KivSvgWidget *badgeOf(const KivMessageDigest &card)
{
    return card.findChild<KivSvgWidget *>();
}

class MessageDigestTest : public NotificationViewTest
{
protected:
    std::shared_ptr<NotificationsModel> model() const
    {
        return ModelProvider::getModel<NotificationsModel>();
    }
    // The unread count of type 1 after a status reply of the catalogue.
    int unreadOfPlatform()
    {
        bool answered = false;
        model()->getUnreadRequest([&](ModelResult, MyNotifications::NotificationStatus::Res) { answered = true; });
        // getUnreadCount() is read only after the reply, so the tests start from the server's
        // number and not from what an earlier test left.
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return model()->getUnreadCount(1);
    }
    // The fields of the event of that name about the message, or nothing when none arrived.
    std::optional<QJsonObject> eventFields(const QString &name, int originId)
    {
        for (const QJsonObject &event : events()) {
            const QJsonObject fields = event.value("fields").toObject();
            // Both the name and the message have to match, because the server's list also holds
            // the events of other clicks. The first match is returned.
            if (event.value("event").toString() == name && fields.value("msg_id").toInt() == originId)
                return fields;
        }
        return std::nullopt;
    }
    int eventCount(const QString &name, int originId)
    {
        int count = 0;
        for (const QJsonObject &event : events()) {
            // The comparison adds 1 for an event that matches both name and message, and 0
            // otherwise.
            count += event.value("event").toString() == name
                     && event.value("fields").toObject().value("msg_id").toInt() == originId;
        }
        return count;
    }
};

} // namespace

// Each row switches parts of the content on or off and checks which widgets the card then has.
// Abstract, link button and tag are created only for content that exists; the picture widget is
// there in every row and merely hidden without a picture.
TEST_F(MessageDigestTest, LayoutFollowsTheContentAndTheStatus)
{
    struct Row
    {
        const char *name;
        bool abstract, link, tag, picture;
        int status;
    };
    const Row rows[] = {
        {"everything-unread", true, true, true, true, 1},
        {"everything-read", true, true, true, true, 2},
        {"title-only-unread", false, false, false, false, 1},
        {"title-only-read", false, false, false, false, 2},
        {"abstract-and-tag", true, false, true, false, 1},
        {"link-and-picture", false, true, false, true, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from a plain message with the title "Title 7"; the optional parts are filled in
        // below, so a row with all flags off shows only a title.
        CommonDataType::Notification n = notification(7);
        n.status = static_cast<std::uint8_t>(row.status);
        if (row.abstract)
            n.msg_data.msg_abstract = "An abstract";
        if (row.link)
            n.msg_data.msg_link = "https://example.org/news";
        if (row.tag)
            n.msg_data.msg_tag = "festival";
        if (row.picture)
            n.msg_data.msg_side_img = server->httpsUrl("/static/msg/105.png").toStdString();
        KivMessageDigest card(n);
        card.show();
        // The size is the same for every row, whatever the content.
        EXPECT_EQ(card.size(), QSize(638, 114));
        EXPECT_EQ(card.property("MSG_ID").toInt(), 7);
        ASSERT_TRUE(titleOf(card));
        EXPECT_EQ(titleOf(card)->toPlainText(), "Title 7");
        EXPECT_TRUE(titleOf(card)->styleSheet().contains(row.status == 1 ? kTitleUnread : kTitleRead));
        const auto *digest = card.findChild<KivTextEdit *>("messageDigest");
        EXPECT_EQ(digest != nullptr, row.abstract);
        const auto *link = card.findChild<QPushButton *>("notificationExternalLnk");
        EXPECT_EQ(link != nullptr, row.link);
        const auto *tag = card.findChild<QLabel *>("notificationTag");
        ASSERT_EQ(tag != nullptr, row.tag);
        if (tag) {
            // The expected width is measured with the tag's own font at 12 pixels, so the check
            // does not depend on the fonts installed. A text 44 pixels wide would need a tag of
            // 60.
            QFont font = tag->font();
            font.setPixelSize(12);
            EXPECT_EQ(tag->width(), QFontMetrics(font).horizontalAdvance("festival") + 16);
        }
        const auto *picture = card.findChild<KivLogoWidget *>("notificationsImageWidget");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->isVisible(), row.picture);
        const KivSvgWidget *badge = badgeOf(card);
        // A read card may lack the badge or just hide it; both pass.
        EXPECT_EQ(badge != nullptr && badge->isVisible(), row.status == 1);
        if (badge) {
            EXPECT_EQ(badge->geometry(), QRect(8, 20, 6, 6));
        }
        if (row.picture) {
            // No download outlives the case.
            ASSERT_TRUE(waitUntil([&] {
                const auto requests = server->requestsTo("/static/msg/105.png");
                // The reply status is still 0 while the server has not answered.
                return !requests.isEmpty() && requests.last().replyStatus != 0;
            }));
            settle();
            // Forgets this row's request; otherwise the next row with a picture would find it and
            // stop waiting before its own download had finished.
            server->clear();
        }
    }
}

TEST_F(MessageDigestTest, TheDateIsTheLocalDayOfTheInstant)
{
    // The binary runs under TZ=Europe/Berlin, whatever today's offset is.
    struct Row
    {
        const char *utc;
        const char *shown;
    };
    // Winter time is UTC+1 and summer time UTC+2. 22:30Z on 30 March is 23:30 that day, while the
    // summer offset would already give the 31st. On 1 July 21:59Z is 23:59, and one minute later
    // the next day begins. 23:30Z on 29 February is 00:30 on 1 March, and the epoch itself is
    // 01:00 on the same day.
    for (const Row &row : {Row{"2024-03-30T22:30:00Z", "2024-03-30"},
                           Row{"2024-07-01T21:59:00Z", "2024-07-01"},
                           Row{"2024-07-01T22:00:00Z", "2024-07-02"},
                           Row{"2024-02-29T23:30:00Z", "2024-03-01"},
                           Row{"1970-01-01T00:00:00Z", "1970-01-01"}}) {
        SCOPED_TRACE(row.utc);
        // The trailing Z makes the parsed time UTC, so the seconds do not depend on the zone the
        // test runs in.
        const auto seconds = QDateTime::fromString(row.utc, Qt::ISODate).toSecsSinceEpoch();
        EXPECT_EQ(KivMessageDigest::dateText(int(seconds)), row.shown);
    }
}

// Each row clicks a new card twice. Relate type 5 has to open the feedback page, and types 6 and 3
// the message's detail page. The first click is checked in two steps: what changes at once, and
// what follows only after the server's reply.
TEST_F(MessageDigestTest, AClickOpensTheDetailOrTheFeedbackAndMarksRead)
{
    bool configured = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult, auto) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
    const int unread = unreadOfPlatform();
    ASSERT_GT(unread, 1);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    struct Row
    {
        int id;
        int relateType;
    };
    // Carried from row to row, since the count is not fetched again and every click lowers it by
    // one.
    int expectedUnread = unread;
    // The last row raises the last events; the case waits for them at its end.
    for (const Row &row : {Row{105, 6}, Row{108, 5}, Row{106, 3}}) {
        SCOPED_TRACE(row.id);
        server->clear();
        CommonDataType::Notification n = notification(row.id);
        // Differs from the message id on purpose: for message 105 it is 70105. Usage events carry
        // the origin id, while the page address and the mark-read carry the message id, so a
        // mix-up of the two would fail.
        n.origin_msg_id = 70000 + row.id;
        n.relate_type = row.relateType;
        KivMessageDigest card(n);
        card.show();
        // The spies stand before the click because navigation is expected within it; their counts
        // are checked without waiting.
        QSignalSpy detail(model().get(), &NotificationsModel::sigGotoMessageDetail);
        QSignalSpy feedback(games.get(), &MyGamesModel::sigFeedbackNavigate);
        QSignalSpy updated(model().get(), &NotificationsModel::sigUpdateNotification);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(300, 50));
        expectedUnread -= 1;
        // The count falls with the click itself, before the server has answered.
        EXPECT_EQ(model()->getUnreadCount(1), expectedUnread);
        if (row.relateType == 5) {
            ASSERT_EQ(feedback.count(), 1);
            EXPECT_EQ(feedback.at(0).at(0).toInt(), 2);
            EXPECT_TRUE(feedback.at(0).at(1).toMap().isEmpty());
            EXPECT_EQ(detail.count(), 0);
        } else {
            ASSERT_EQ(detail.count(), 1);
            EXPECT_EQ(detail.at(0).at(0).toInt(), 0);
            EXPECT_EQ(detail.at(0).at(1).toString(),
                      QString::fromStdString(AppEnvironment::instance().webBaseUrl())
                          + "/static/message/platform?id=" + QString::number(row.id));
            EXPECT_EQ(feedback.count(), 0);
        }
        // Badge, title colour and status also change at once, ahead of the reply awaited below.
        EXPECT_FALSE(badgeOf(card)->isVisible());
        EXPECT_TRUE(titleOf(card)->styleSheet().contains(kTitleRead));
        EXPECT_EQ(card.notification().status, 2);
        // The update signal comes only with the accepted reply, so by now the request must have
        // reached the server.
        ASSERT_TRUE(waitUntil([&] { return updated.count() == 1; }));
        EXPECT_EQ(markedRead(), QList<int>{row.id});
        settle();
        const int origin = 70000 + row.id;
        if (row.relateType == 5) {
            // The feedback path is expected to raise neither event, which can only be checked
            // after settling, as there is nothing to wait for.
            EXPECT_FALSE(eventFields("msg_detail_show", origin));
            EXPECT_FALSE(eventFields("my_msg_click", origin));
        } else {
            ASSERT_TRUE(waitUntil([&] { return eventFields("my_msg_click", origin).has_value(); }));
            const auto shown = eventFields("msg_detail_show", origin);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->value("from").toString(), "mymsg");
        }

        // A read card marks again.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(300, 50));
        // The count does not go below zero, so the expectation is clamped in the same way.
        expectedUnread = std::max(0, expectedUnread - 1);
        EXPECT_EQ(model()->getUnreadCount(1), expectedUnread);
        ASSERT_TRUE(waitUntil([&] { return updated.count() == 2; }));
        // The same id twice: the second click sends a request of its own although the card already
        // counts as read.
        EXPECT_EQ(markedRead(), (QList<int>{row.id, row.id}));
    }
    // Events go out one after the other: the last one arriving leaves none behind.
    ASSERT_TRUE(waitUntil([&] { return eventCount("my_msg_click", 70106) == 2; }));
    settle();
}

TEST_F(MessageDigestTest, TheUnreadCountStopsAtZero)
{
    ASSERT_GT(unreadOfPlatform(), 0);
    const int unread = model()->getUnreadCount(1);
    KivMessageDigest card(notification(105));
    // Runs once more than there are unread messages: with 3 unread it makes 4 calls and the count
    // goes 2, 1, 0, 0.
    for (int i = 0; i <= unread; ++i)
        card.onMessageDetail();
    EXPECT_EQ(model()->getUnreadCount(1), 0);
    // The call that found the count at zero still sends its request, hence one more than the
    // unread number.
    ASSERT_TRUE(waitUntil([&] { return markedRead().size() == unread + 1; }));
    settle();
}

// The refused row answers with a good HTTP status but another code, the failed one with HTTP
// status 500. Neither may emit the update signal, so both the transport result and the code have
// to be checked.
TEST_F(MessageDigestTest, OnlyAnAcceptedMarkReadReportsAnUpdate)
{
    struct Row
    {
        const char *name;
        // Empty means that the server's ordinary reply is used.
        std::optional<DevServer::Reply> reply;
        bool updates;
    };
    DevServer::Reply failed;
    failed.status = 500;
    const Row rows[] = {
        {"accepted", std::nullopt, true},
        {"refused", apiReply(4004), false},
        {"failed", failed, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server->clear();
        if (row.reply)
            server->script("POST", kMarkRead, *row.reply);
        // Made anew for each row, so that an earlier row's signal is not counted.
        QSignalSpy updated(model().get(), &NotificationsModel::sigUpdateNotification);
        markNotificationRead(105, 1);
        ASSERT_TRUE(waitUntil([&] { return server->requestsTo(kMarkRead).size() == 1; }));
        // A missing signal cannot be waited for, so the test lets things settle after the request
        // and then counts.
        settle();
        EXPECT_EQ(updated.count(), row.updates ? 1 : 0);
    }
}

TEST_F(MessageDigestTest, APushDetailReadsOnlyItsOwnCard)
{
    KivMessageDigest card(notification(105));
    card.show();
    // The signal reaches every card, and each compares the id with its own: 106 must leave card
    // 105 unread and send nothing.
    emit model()->sigPushDetail(106);
    EXPECT_EQ(card.notification().status, 1);
    EXPECT_TRUE(badgeOf(card)->isVisible());
    EXPECT_TRUE(server->requestsTo(kMarkRead).isEmpty());
    emit model()->sigPushDetail(105);
    EXPECT_EQ(card.notification().status, 2);
    EXPECT_FALSE(badgeOf(card)->isVisible());
    // The exact list also shows that only the matching id was sent.
    ASSERT_TRUE(waitUntil([&] { return markedRead() == QList<int>{105}; }));
}

// A web address goes to the link opener. A local file and a custom scheme must open nothing and
// leave a line in the log.
TEST_F(MessageDigestTest, TheLinkButtonOpensOnlyWebLinks)
{
    struct Row
    {
        const char *link;
        bool opens;
    };
    for (const Row &row : {Row{"https://example.org/notes", true}, Row{"file:///etc/hostname", false},
                           Row{"zorvagames://x", false}}) {
        SCOPED_TRACE(row.link);
        // The recorder and the log live for one row, so each row starts with both empty.
        LinkRecorder links;
        LogCapture log;
        CommonDataType::Notification n = notification(105);
        n.msg_data.msg_link = row.link;
        KivMessageDigest card(n);
        card.show();
        // Watches the card's own click signal: pressing the button must not count as a click on
        // the card, which would open the detail page as well.
        QSignalSpy clicked(&card, &KivDigestBase::clicked);
        auto *button = card.findChild<QPushButton *>("notificationExternalLnk");
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(links.urls(), row.opens ? QList<QUrl>{QUrl(row.link)} : QList<QUrl>{});
        EXPECT_EQ(log.contains("refused to open link"), !row.opens);
        EXPECT_EQ(clicked.count(), 0) << "the link opens no detail";
    }
}

TEST_F(MessageDigestTest, AServedPictureShowsAndAMissingOneLeavesThePlaceholder)
{
    struct Row
    {
        const char *name;
        const char *path;
        bool arrives;
    };
    for (const Row &row : {Row{"served", "/static/msg/105.png", true},
                           Row{"missing", "/static/missing/msg-109.png", false}}) {
        SCOPED_TRACE(row.name);
        server->clear();
        CommonDataType::Notification n = notification(105);
        n.msg_data.msg_abstract = "With a picture";
        n.msg_data.msg_side_img = server->httpsUrl(row.path).toStdString();
        KivMessageDigest card(n);
        card.show();
        const KivMaskLabel *label = card.findChild<KivLogoWidget *>()->maskLabel();
        // Read before the event loop has run, so no download can have replaced the placeholder
        // yet. The cache key changes when another pixmap is set, which spares a comparison of
        // pixels.
        const qint64 placeholder = label->pixmap(Qt::ReturnByValue).cacheKey();
        EXPECT_EQ(label->size(), QSize(160, 90));
        ASSERT_TRUE(waitUntil([&] {
            const auto requests = server->requestsTo(row.path);
            // Exactly one request is expected; a second one for the same picture would keep the
            // wait from ending.
            return requests.size() == 1 && requests.first().replyStatus != 0;
        }));
        EXPECT_EQ(server->requestsTo(row.path).first().replyStatus, row.arrives ? 200 : 404);
        settle();
        if (row.arrives) {
            // The server's answer comes before the picture is in the label, so this needs a wait
            // of its own.
            ASSERT_TRUE(waitUntil([&] { return label->pixmap(Qt::ReturnByValue).cacheKey() != placeholder; }));
            // The pixmap is twice the label's 160 x 90 in each direction.
            EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(320, 180));
        } else {
            // After a 404 the label must still hold the very same pixmap, not merely one that
            // looks like it.
            EXPECT_EQ(label->pixmap(Qt::ReturnByValue).cacheKey(), placeholder);
            EXPECT_TRUE(shootCard(card, "KivMessageDigest_failed_picture"));
        }
    }
}

// Saves pictures of the two extremes: an unread card with every part filled and a read one with
// nothing but a title.
TEST_F(MessageDigestTest, Gallery)
{
    CommonDataType::Notification full = notification(105);
    full.msg_data.msg_title = "Spring festival begins: log in daily for rewards and a new hero";
    full.msg_data.msg_abstract = "Seven days of rewards, a festival map and double experience on the weekend.";
    full.msg_data.msg_tag = "event";
    full.msg_data.msg_link = "https://example.org/festival";
    full.msg_data.msg_side_img = server->httpsUrl("/static/msg/105.png").toStdString();
    KivMessageDigest unread(full);
    unread.show();
    const KivMaskLabel *label = unread.findChild<KivLogoWidget *>()->maskLabel();
    // Waits for the downloaded picture's size; a shot taken earlier would show the placeholder.
    ASSERT_TRUE(waitUntil([&] { return label->pixmap(Qt::ReturnByValue).size() == QSize(320, 180); }));
    EXPECT_TRUE(shootCard(unread, "KivMessageDigest_unread_everything"));

    CommonDataType::Notification titleOnly = notification(106);
    titleOnly.status = 2;
    titleOnly.msg_data.msg_title = "Server maintenance on Tuesday";
    KivMessageDigest read(titleOnly);
    read.show();
    EXPECT_TRUE(shootCard(read, "KivMessageDigest_read_title_only"));
}

TEST_F(MessageDigestTest, ThePictureOverlayFollowsTheMaskState)
{
    // The label paints atop what lies under it: an opaque page under the widget.
    QWidget page;
    page.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *logo = new KivLogoWidget(nullptr, {});
    layout->addWidget(logo);
    logo->setMaskRadius(Qt::IgnoreAspectRatio, 1.0f);
    // Gives the label its fixed size of 20 x 10, on which the black pixmap and the sampled point
    // below rely.
    logo->setLogoLabel(QSize(20, 10), Qt::AlignCenter, 0);
    KivMaskLabel *label = logo->maskLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), QSize(20, 10));
    QPixmap black(20, 10);
    black.fill(Qt::black);
    label->setPixmap(black);
    page.show();
    const auto centre = [&] {
        // Each call paints the page anew and reads the pixel in the middle of the label, at (10,
        // 5) in its own coordinates and mapped to the page's.
        return page.grab().toImage().pixelColor(label->mapTo(&page, QPoint(10, 5)));
    };
    EXPECT_EQ(centre(), QColor(Qt::black));
    logo->setMaskState(1);
    const QColor covered = centre();
    // State 1 lays a light overlay over the picture: black rises to about 31 of 255, roughly 12
    // per cent. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(covered.red(), 31, 1);
    EXPECT_NEAR(covered.green(), 31, 1);
    EXPECT_NEAR(covered.blue(), 31, 1);
    logo->setMaskState(0);
    // State 0 has to remove the overlay completely, so the colour is compared exactly.
    EXPECT_EQ(centre(), QColor(Qt::black));
}

// ---- the request adapters ----

TEST_F(MessageDigestTest, AdaptersPassTheOutcomeOrSignalWithoutACallback)
{
    enum Function { List, DefaultList, Reservations, Status };
    struct Row
    {
        const char *name;
        Function function;
        bool fails;
        bool withCallback;
        QStringList requests;  // page/size of the list requests
        bool updateSignalled;
        const char *debugLine; // written on failure
    };
    // Without a callback a list reply signals an update even when it failed, while a reservation
    // reply signals nothing. A successful status reply without a callback requests page 1 of 10,
    // and that second reply brings the signal; a failed one requests nothing. With a callback the
    // signal stays away in every row.
    const Row rows[] = {
        {"list ok callback", List, false, true, {"2/5"}, false, nullptr},
        {"list ok none", List, false, false, {"2/5"}, true, nullptr},
        {"list failed callback", List, true, true, {"2/5"}, false, "can't get notifications list"},
        {"list failed none", List, true, false, {"2/5"}, true, "can't get notifications list"},
        {"default ok callback", DefaultList, false, true, {"1/10"}, false, nullptr},
        {"default failed none", DefaultList, true, false, {"1/10"}, true, "can't get notifications list"},
        {"reservations ok callback", Reservations, false, true, {"1/3"}, false, nullptr},
        {"reservations ok none", Reservations, false, false, {"1/3"}, false, nullptr},
        {"reservations failed callback", Reservations, true, true, {"1/3"}, false, "can't get notifications list"},
        {"status ok callback", Status, false, true, {}, false, nullptr},
        {"status ok none", Status, false, false, {"1/10"}, true, nullptr},
        {"status failed callback", Status, true, true, {}, false, "can't get notification status"},
        {"status failed none", Status, true, false, {}, false, "can't get notification status"},
    };
    DevServer::Reply failed;
    failed.status = 500;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        model()->clearUserData();
        server->clear();
        if (row.fails)
            server->script("GET", row.function == Status ? "/app/v1/message_box/unread" : kMessages,
                           failed);
        DebugLines debug;
        QSignalSpy updated(model().get(), &NotificationsModel::sigUpdateNotification);
        // Empty until the callback runs, which tells "not called" from "called with false".
        std::optional<bool> okFlag;
        std::size_t received = 0;
        // Stays at -1 in the list rows, where no status arrives.
        int total = -1;
        const auto onList = [&](bool ok, std::vector<CommonDataType::Notification> list) {
            okFlag = ok;
            received = list.size();
        };
        const auto onStatus = [&](bool ok, MyNotifications::NotificationStatus::Res status) {
            okFlag = ok;
            total = status.count;
        };
        switch (row.function) {
        case List:
            // The conditional turns the lambda into a ListCallback; the other branch is an empty
            // one, which stands for "no callback".
            MyNotifications::requestNotificationList(2, 5, row.withCallback ? onList : MyNotifications::ListCallback());
            break;
        case DefaultList:
            MyNotifications::requestDefaultNotificationList(row.withCallback ? onList : MyNotifications::ListCallback());
            break;
        case Reservations:
            MyNotifications::requestReservationList(3, row.withCallback ? onList : MyNotifications::ListCallback());
            break;
        case Status:
            MyNotifications::requestNotificationStatus(row.withCallback ? onStatus : MyNotifications::StatusCallback());
            break;
        }
        // The one wait that suits every row, since each sends at least one request. Two rows
        // without a callback, the successful reservations and the failed status, offer nothing
        // further to wait for.
        ASSERT_TRUE(waitUntil([&] { return server->requests().size() >= 1; }));
        if (row.withCallback)
            ASSERT_TRUE(waitUntil([&] { return okFlag.has_value(); }));
        else if (row.updateSignalled) {
            ASSERT_TRUE(waitUntil([&] { return updated.count() == 1; }));
        }
        settle();
        settle();
        // Compared after settling, so that a surplus request would show. The unread request is not
        // part of this list, which is why three of the status rows expect it empty.
        EXPECT_EQ(listRequests(), row.requests);
        EXPECT_EQ(updated.count(), row.updateSignalled ? 1 : 0);
        if (row.withCallback) {
            EXPECT_EQ(*okFlag, !row.fails);
            if (row.fails)
                EXPECT_TRUE(received == 0 && total <= 0);
            else if (row.function == Status)
                EXPECT_GT(total, 0);
            else
                EXPECT_GT(received, 0u);
        }
        if (row.debugLine) {
            // Exactly one line: a failure is neither passed over in silence nor written twice.
            EXPECT_EQ(debug.count(row.debugLine), 1);
        }
    }
}
