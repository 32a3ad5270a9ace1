// The push cards and the desktop pop-up: the cards' content, time-out, clicks and hover; the
// pop-up's geometry, eviction and staggered cards; the models' pushes (messages, downloads,
// reservations, rules) and what a click on each card does; passive logout and sign-out.
#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "DialogTest.h"
#include "GameManager.h"
#include "KivLabels.h"
#include "KivLogoWidget.h"
#include "KivPushDialog.h"
#include "KivPushDigest.h"
#include "KivTextEdit.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationResources.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SqlModel.h"
#include "UserSessionModel.h"
#include "http.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QByteArray kMessages = "/app/v1/message_box/messages";
const QByteArray kMarkRead = "/app/v1/message_box/message/mark_read";
const QByteArray kUnread = "/app/v1/message_box/unread";
// Signed out, the feedback token is the guest one.
const QByteArray kFeedbackToken = "/app/v1/feedback/guest_token";

DevServer::Reply apiReply(const QByteArray &data = "{}")
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = R"({"code":200,"msg":"ok","data":)" + data + "}";
    return reply;
}

struct Note
{
    int id;
    std::vector<int> scenes;
    bool popUp = true;
    int relateType = 0;
    int appId = 0;
    int seconds = 0;
};

CommonDataType::Notification notification(const Note &note)
{
    CommonDataType::Notification n;
    n.id = note.id;
    n.origin_msg_id = 9000 + note.id;
    n.status = 1;
    n.need_pop_up = note.popUp;
    n.relate_type = note.relateType;
    n.show_scene = note.scenes;
    n.extra_data.view_game_app_id = note.appId;
    n.msg_data.msg_title = "Message " + std::to_string(note.id);
    n.msg_data.msg_abstract = "The abstract of message " + std::to_string(note.id);
    n.msg_data.popup_display_seconds = note.seconds;
    return n;
}

QByteArray json(const Note &note)
{
    QJsonArray scenes;
    for (int scene : note.scenes)
        scenes.append(scene);
    const QJsonObject object{
        {"id", note.id},
        {"origin_msg_id", 9000 + note.id},
        {"status", 1},
        {"need_pop_up", note.popUp ? 1 : 0},
        {"create_time", 1700000000},
        {"relate_type", note.relateType},
        {"msg_data", QJsonObject{{"msg_title", QStringLiteral("Message %1").arg(note.id)},
                                 {"msg_abstract", QStringLiteral("Abstract %1").arg(note.id)}}},
        {"extra_data", QJsonObject{{"view_game_app_id", note.appId}, {"game_pre_register_stage", 2}}},
        {"show_scene", scenes}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray listData(const std::vector<Note> &notes)
{
    QByteArrayList items;
    for (const Note &note : notes)
        items << json(note);
    return "{\"msg_list\":[" + items.join(',') + "]}";
}

CommonDataType::PushRule pushRule(int id, int type, int appId)
{
    CommonDataType::PushRule rule;
    rule.id = id;
    rule.rule_type = type;
    rule.match_condition.app_id = appId;
    rule.msg_data.msg_title = "Rule " + std::to_string(id);
    rule.msg_data.msg_abstract = "Your game is waiting";
    return rule;
}

std::shared_ptr<RepositoryModel> repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

std::shared_ptr<NotificationsModel> notifications()
{
    return ModelProvider::getModel<NotificationsModel>();
}

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

KivTextEdit *titleOf(const KivPushDigest *card)
{
    return card->findChild<KivTextEdit *>(QStringLiteral("messageTitle"));
}

KivTextEdit *abstractOf(const KivPushDigest *card)
{
    return card->findChild<KivTextEdit *>(QStringLiteral("messageDigest"));
}

bool underlined(const KivTextEdit *edit)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().fontUnderline();
}

QList<int> cardIds(const KivPushDialog &dialog)
{
    QList<int> ids;
    for (const KivPushDigest *card : dialog.cards())
        ids << card->id();
    return ids;
}

// The ids that the mark-read requests named, in ascending order (the requests run in parallel),
// once the thread pool's requests have ended.
QList<int> markedIds(DevServer &server)
{
    QThreadPool::globalInstance()->waitForDone();
    QList<int> ids;
    for (const DevServer::Request &request : server.requestsTo(kMarkRead))
        ids << QJsonDocument::fromJson(request.body).object().value("msg_id").toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Records the cards in the order they join the pop-up.
class CardArrivals : public QObject
{
public:
    explicit CardArrivals(QWidget *dialog) { dialog->installEventFilter(this); }
    QList<int> ids;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto *card = qobject_cast<KivPushDigest *>(
                    static_cast<QChildEvent *>(event)->child()))
                ids << card->id();
        }
        return false;
    }
};

class PushDialogTest : public DialogTest
{
public:
    static void SetUpTestSuite()
    {
        DialogTest::SetUpTestSuite();
        initNotificationResources();
        server = std::make_unique<DevServer>();
        ASSERT_TRUE(server->startWithSettings({QStringLiteral("webapi")}))
            << server->errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
    }
    static void TearDownTestSuite() { server.reset(); }

protected:
    void SetUp() override
    {
        server->clear();
        repository()->setShowPush(true);
        std::optional<bool> configured;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult result, auto) { configured = result.ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, 30000));
        ASSERT_TRUE(*configured) << "the analytics service's configuration";
        server->clear();
    }

    // The usage events of `name` received so far, as their JSON objects.
    static QList<QJsonObject> events(const QString &name)
    {
        QList<QJsonObject> found;
        for (const DevServer::Request &request : server->requestsTo("/sdk/events")) {
            const QJsonObject event = QJsonDocument::fromJson(request.body).object();
            if (event.value("event").toString() == name)
                found << event;
        }
        return found;
    }
    static bool waitForEvent(const QString &name, int count = 1)
    {
        return QTest::qWaitFor([&] { return events(name).size() >= count; }, 20000);
    }
    static QJsonValue field(const QJsonObject &event, const char *name)
    {
        return event.value("fields").toObject().value(QLatin1String(name));
    }
    static int msgIdOf(const QJsonObject &event) { return field(event, "msg_id").toInt(); }

    static std::unique_ptr<DevServer> server;
};

std::unique_ptr<DevServer> PushDialogTest::server;

// ---- cards ----

TEST_F(PushDialogTest, GameDownloadCardTitleFollowsTheUpdateFlagThenTheEmulator)
{
    struct Row
    {
        const char *name;
        bool update;
        bool emulator;
        const char *key;
    } rows[] = {
        {"update and emulator", true, true, "update-complete"},
        {"emulator install", false, true, "install_complete"},
        {"plain download", false, false, "download-complete"},
    };
    int gameId = 300;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ++gameId;
        repository()->setGameInfo(gameId, QStringLiteral("{\"app_id\": %1, \"app_type\": %2}")
                                              .arg(gameId)
                                              .arg(row.emulator ? 3 : 1));
        repository()->setUpdateFlag(gameId, row.update);
        notifications()->setPushContent(gameId, "Sample Quest", "https://127.0.0.1:1/none.png", 0);
        KivPushDigest card(gameId);
        EXPECT_EQ(titleOf(&card)->toPlainText(), kivTr(row.key));
        EXPECT_EQ(abstractOf(&card)->toPlainText(), QStringLiteral("Sample Quest"));
        EXPECT_EQ(card.notification().msg_data.msg_side_img, "https://127.0.0.1:1/none.png");
        EXPECT_NE(titleOf(&card)->findChild<QLabel *>(QStringLiteral("leftBindIcon")), nullptr);
        EXPECT_EQ(card.id(), gameId);
    }
    KivPushDigest message(notification({7, {2}}));
    KivPushDigest rule(pushRule(8, 1, 12));
    EXPECT_EQ(message.findChild<QLabel *>(QStringLiteral("leftBindIcon")), nullptr);
    EXPECT_EQ(rule.findChild<QLabel *>(QStringLiteral("leftBindIcon")), nullptr);
    EXPECT_EQ(titleOf(&rule)->toPlainText(), QStringLiteral("Rule 8"));
    EXPECT_EQ(rule.kind(), PushDigestKind::FromRule);
    EXPECT_EQ(message.kind(), PushDigestKind::FromNotification);
}

TEST_F(PushDialogTest, OnlyAPopUpOnlyMessageIsMarkedReadAtItsTimeOut)
{
    struct Row
    {
        const char *name;
        std::vector<int> scenes;
        bool gameCard;
        bool marked;
    } rows[] = {
        {"scene 2", {2}, false, true},
        {"scenes 1 and 2", {1, 2}, false, false},
        {"game download", {}, true, false},
    };
    int id = 40;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ++id;
        server->clear();
        server->script("POST", kMarkRead, apiReply(R"({"unread_data":{"count":0}})"));
        notifications()->setPushContent(id, "Game", "", 1);
        std::unique_ptr<KivPushDigest> card
            = row.gameCard ? std::make_unique<KivPushDigest>(id)
                           : std::make_unique<KivPushDigest>(notification({id, row.scenes, true, 0, 0, 1}));
        QSignalSpy timeOut(card.get(), &KivPushDigest::sigTimerOut);
        card->setSecondMs(1);
        ASSERT_TRUE(timeOut.wait(10000));
        EXPECT_EQ(markedIds(*server), row.marked ? QList<int>{id} : QList<int>{});
    }

    KivPushDigest lasting(notification({60, {2}, true, 0, 0, 0}));
    KivPushDigest negative(notification({61, {2}, true, 0, 0, -3}));
    EXPECT_EQ(lasting.findChild<QTimer *>(), nullptr);
    EXPECT_EQ(negative.findChild<QTimer *>(), nullptr);
}

TEST_F(PushDialogTest, AReleaseOnTheCardClicksAndTheCloseButtonOnlyCloses)
{
    Note note{11, {2}, true, 6, 12, 0};
    KivPushDigest card(notification(note));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QStringList order;
    QObject::connect(&card, &KivPushDigest::notificationClicked, &card,
            [&](int id, int relate, int app, int origin) {
                order << QStringLiteral("notification %1 %2 %3 %4").arg(id).arg(relate).arg(app).arg(origin);
            });
    QObject::connect(&card, &KivPushDigest::newRulesPushClicked, &card,
            [&](int app) { order << QStringLiteral("rule %1").arg(app); });
    QObject::connect(&card, &KivPushDigest::clicked, &card,
            [&](int id) { order << QStringLiteral("clicked %1").arg(id); });
    QObject::connect(&card, &KivPushDigest::onClose, &card, [&] { order << QStringLiteral("close"); });

    const QStringList click{"notification 11 6 12 9011", "rule 0", "clicked 11"};
    struct Target
    {
        const char *name;
        QWidget *widget;
    } targets[] = {
        {"background", card.findChild<QWidget *>(QStringLiteral("pushBackWidget"))},
        {"picture", card.findChild<KivLogoWidget *>()},
        {"title text", titleOf(&card)->viewport()},
        {"abstract text", abstractOf(&card)->viewport()},
    };
    for (const Target &target : targets) {
        SCOPED_TRACE(target.name);
        ASSERT_NE(target.widget, nullptr);
        order.clear();
        QTest::mouseClick(target.widget, Qt::LeftButton);
        EXPECT_EQ(order, click);
    }
    order.clear();
    QTest::mouseClick(card.findChild<QPushButton *>(QStringLiteral("pushCloseButton")),
                      Qt::LeftButton);
    EXPECT_EQ(order, QStringList{"close"});

    KivPushDigest rule(pushRule(21, 2, 205));
    QList<int> apps;
    QObject::connect(&rule, &KivPushDigest::newRulesPushClicked, &rule, [&](int app) { apps << app; });
    QTest::mouseClick(rule.findChild<QWidget *>(QStringLiteral("pushBackWidget")), Qt::LeftButton);
    EXPECT_EQ(apps, QList<int>{205});
}

TEST_F(PushDialogTest, HoverShadesThePictureAndUnderlinesTheText)
{
    KivPushDigest card(notification({12, {2}}));
    auto *picture = card.findChild<KivLogoWidget *>();
    EXPECT_EQ(picture->maskLabel()->m_state, 4);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picture, &enter);
    EXPECT_EQ(picture->maskLabel()->m_state, 1);
    QCoreApplication::sendEvent(picture, &leave);
    EXPECT_EQ(picture->maskLabel()->m_state, 0);
    for (KivTextEdit *edit : {titleOf(&card), abstractOf(&card)}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QCoreApplication::sendEvent(edit->viewport(), &enter);
        EXPECT_TRUE(underlined(edit));
        EXPECT_EQ(card.cursor().shape(), Qt::PointingHandCursor);
        QCoreApplication::sendEvent(edit->viewport(), &leave);
        EXPECT_FALSE(underlined(edit));
    }
}

// ---- the pop-up ----

TEST_F(PushDialogTest, CardsStackUpToThreeOnTheScreensBottomEdge)
{
    KivPushDialog dialog;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto bottom = [&] { return dialog.y() + dialog.height(); };
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.x() + dialog.width(), area.right() + 1);
    const int heights[] = {125, 250, 375, 375};
    for (int i = 0; i < 4; ++i) {
        notifications()->setPushContent(500 + i, "Game", "", 0);
        KivPushDialogViewModel::Delegate &delegate = dialog;
        delegate.addGameDigest(500 + i);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.height(), heights[i]) << i;
        EXPECT_EQ(bottom(), area.bottom() + 1) << i;
    }
    EXPECT_EQ(cardIds(dialog), (QList<int>{501, 502, 503})) << "the fourth evicts the oldest";
    while (!dialog.cards().isEmpty()) {
        QTest::mouseClick(dialog.cards().first()->findChild<QPushButton *>(
                              QStringLiteral("pushCloseButton")),
                          Qt::LeftButton);
    }
    EXPECT_EQ(dialog.height(), 1);
    EXPECT_EQ(bottom(), area.bottom() + 2) << "one pixel lower once emptied";
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PushDialogTest, ScheduledCardsAppearInOrderAndTheLastThreeStay)
{
    KivPushDialog dialog;
    dialog.setScheduleStepMs(1);
    CardArrivals arrivals(&dialog);
    for (int i = 0; i < 5; ++i)
        static_cast<KivPushDialogViewModel::Delegate &>(dialog).scheduleMessageDigest(
            i, notification({i + 1, {2}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals.ids.size() == 5; }, 10000));
    EXPECT_EQ(arrivals.ids, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cardIds(dialog), (QList<int>{3, 4, 5}));
    ASSERT_TRUE(waitForEvent("desk_msg_view", 5));
}

TEST_F(PushDialogTest, UnreadMessagesScheduleOnlyPopUpsOfScene2FromTheLast)
{
    KivPushDialog dialog;
    dialog.setScheduleStepMs(1);
    QSignalSpy read(notifications().get(), &NotificationsModel::sigPushRead);
    server->script("GET", kUnread,
                   apiReply(R"({"count":4,"unread_cnt":[{"page_view":1,"count":4}]})"));
    server->script("GET", kMessages,
                   apiReply(listData({{71, {1, 2}}, {72, {2}, false}, {73, {1}}, {74, {2}}})));
    notifications()->getUnreadRequest({});
    ASSERT_TRUE(read.wait(20000));
    const QUrlQuery query(QString::fromUtf8(server->requestsTo(kMessages).first().query));
    EXPECT_EQ(query.queryItemValue("page_index"), "1");
    EXPECT_EQ(query.queryItemValue("page_size"), "4");
    EXPECT_EQ(read.first().first().value<QList<int>>(), (QList<int>{74, 71}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cards().size() == 2; }, 10000));
    EXPECT_EQ(cardIds(dialog), (QList<int>{74, 71}));
}

TEST_F(PushDialogTest, WithPushesOffNoCardAndNoViewButTheIdsAreReported)
{
    repository()->setShowPush(false);
    GameManager manager; // marks the reported ids as shown at the server
    manager.connectSignals();
    KivPushDialog dialog;
    dialog.setScheduleStepMs(1);
    QSignalSpy read(notifications().get(), &NotificationsModel::sigPushRead);
    server->script("GET", kMessages, apiReply(listData({{81, {2}}, {82, {2}}})));
    dialog.viewModel()->onPushMessageArrived(2);
    ASSERT_TRUE(read.wait(20000));
    EXPECT_EQ(read.first().first().value<QList<int>>(), (QList<int>{82, 81}));
    server->script("GET", kMessages, apiReply(listData({{83, {2}}})));
    dialog.viewModel()->onReservationCheck(1);
    ASSERT_TRUE(read.wait(20000));
    EXPECT_EQ(read.last().first().value<QList<int>>(), QList<int>{83});
    const QByteArray popUps = "/app/v1/message_box/message/mark_pop_up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requestsTo(popUps).size() == 2; }, 20000));
    QStringList marked;
    for (const DevServer::Request &request : server->requestsTo(popUps))
        marked << QJsonDocument::fromJson(request.body).object().value("msg_ids").toString();
    marked.sort();
    EXPECT_EQ(marked, (QStringList{"[82,81]", "[83]"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.cards().isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    // Usage events are posted one after another: once a later one has arrived, none is pending.
    ModelProvider::getModel<BehaviorModel>()->deskMsgClick(4242);
    ASSERT_TRUE(waitForEvent("desk_msg_click"));
    EXPECT_TRUE(events("desk_msg_view").isEmpty());
}

TEST_F(PushDialogTest, FinishedDownloadsGiveCardsExceptForPageTitlesAndEmulatorApps)
{
    KivPushDialog dialog;
    repository()->setGameInfo(211, QStringLiteral("{\"app_id\": 211, \"app_type\": 3, "
                                                  "\"display_name\": \"Harbor Tiles\"}"));
    repository()->setGameInfo(205, QStringLiteral("{\"app_id\": 205, \"display_name\": "
                                                  "\"Trial Island\", \"main_image\": "
                                                  "\"https://127.0.0.1:1/205.png\"}"));
    for (int gameId : {28, 37, 46, 62, 64, 101, 211}) {
        emit games()->sigGameDownloadComplete(gameId);
        EXPECT_TRUE(dialog.cards().isEmpty()) << gameId;
    }
    emit games()->sigGameDownloadComplete(205);
    ASSERT_EQ(dialog.cards().size(), 1);
    const KivPushDigest *card = dialog.cards().first();
    EXPECT_EQ(abstractOf(card)->toPlainText(), QStringLiteral("Trial Island"));
    EXPECT_EQ(card->notification().msg_data.msg_side_img, "https://127.0.0.1:1/205.png");
    emit games()->sigNuboAppInstallFinished(205);
    EXPECT_EQ(dialog.cards().size(), 1) << "only emulator apps have an install card";
    emit games()->sigNuboAppInstallFinished(211);
    ASSERT_EQ(dialog.cards().size(), 2);
    EXPECT_EQ(titleOf(dialog.cards().last())->toPlainText(), kivTr("install_complete"));
}

TEST_F(PushDialogTest, AMessageCardClickActsOnItsRelateType)
{
    MainWindow *main = showMainWindow();
    const QString detailBase
        = QString::fromStdString(AppEnvironment::instance().platformMessageUrl());
    struct Row
    {
        const char *name;
        int relateType;
        bool feedback;
        bool detail;
        bool switchGame;
    } rows[] = {
        {"feedback reply", 5, true, false, false},
        {"game", 6, false, false, true},
        {"local tip", 101, false, false, false},
        {"other", 3, false, true, false},
    };
    int id = 600;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ++id;
        server->clear();
        server->script("GET", kFeedbackToken, apiReply(R"({"token":"feedback-token"})"));
        KivPushDialog dialog;
        dialog.setScheduleStepMs(0);
        QSignalSpy pushDetail(notifications().get(), &NotificationsModel::sigPushDetail);
        QSignalSpy messageDetail(notifications().get(), &NotificationsModel::sigGotoMessageDetail);
        QSignalSpy switched(games().get(), &MyGamesModel::sigSwitchGameFromPush);
        static_cast<KivPushDialogViewModel::Delegate &>(dialog).scheduleMessageDigest(
            0, notification({id, {2}, true, row.relateType, 205}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cards().size() == 1; }, 10000));
        if (row.relateType == 101)
            main->showMinimized();
        QTest::mouseClick(dialog.cards().first()->findChild<QWidget *>(
                              QStringLiteral("pushBackWidget")),
                          Qt::LeftButton);
        EXPECT_TRUE(dialog.cards().isEmpty()) << "a click removes the card";
        if (row.feedback) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !server->requestsTo(kFeedbackToken).isEmpty(); },
                                        20000));
        }
        EXPECT_EQ(pushDetail.size(), row.feedback || row.detail ? 1 : 0);
        EXPECT_EQ(messageDetail.size(), row.detail ? 1 : 0);
        if (row.detail) {
            EXPECT_EQ(messageDetail.first().at(0).toInt(), 205);
            EXPECT_EQ(messageDetail.first().at(1).toString(), detailBase.arg(id));
        }
        EXPECT_EQ(switched.size(), row.switchGame ? 1 : 0);
        if (row.switchGame) {
            EXPECT_EQ(switched.first().first().toInt(), 205);
        }
        if (row.relateType == 101) {
            EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);
        }
        ASSERT_TRUE(waitForEvent("desk_msg_click"));
        EXPECT_EQ(msgIdOf(events("desk_msg_click").first()), 9000 + id);
        if (row.detail) {
            ASSERT_TRUE(waitForEvent("msg_detail_show"));
            EXPECT_EQ(field(events("msg_detail_show").first(), "from").toString(), "desk");
            EXPECT_EQ(msgIdOf(events("msg_detail_show").first()), 9000 + id);
        }
    }
}

TEST_F(PushDialogTest, AGameCardShowsItsGameAndRestoresAHiddenOne)
{
    KivPushDialog dialog;
    QSignalSpy switched(games().get(), &MyGamesModel::sigSwitchGameFromPush);
    QSignalSpy unhide(games().get(), &MyGamesModel::sigRequestHideGame);
    ModelProvider::getModel<SqlModel>()->appendHiddenGame(QStringLiteral("205"));
    for (int gameId : {81, 205}) {
        notifications()->setPushContent(gameId, "Game", "", 0);
        static_cast<KivPushDialogViewModel::Delegate &>(dialog).addGameDigest(gameId);
        QTest::mouseClick(dialog.cards().last()->findChild<QWidget *>(
                              QStringLiteral("pushBackWidget")),
                          Qt::LeftButton);
    }
    ASSERT_EQ(switched.size(), 2);
    EXPECT_EQ(switched.at(0).first().toInt(), 1) << "81 and 1 are one title";
    EXPECT_EQ(switched.at(1).first().toInt(), 205);
    ASSERT_EQ(unhide.size(), 1);
    EXPECT_EQ(unhide.first().at(0).toInt(), 205);
    EXPECT_FALSE(ModelProvider::getModel<SqlModel>()->isHiddenGame(QStringLiteral("205")));
    EXPECT_TRUE(dialog.cards().isEmpty());
}

TEST_F(PushDialogTest, RuleCardsWithAGameOpenItAndOthersOnlyClose)
{
    for (int type : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        server->clear();
        const int ruleId = 700 + type;
        const int appId = 200 + type;
        ModelProvider::getModel<SqlModel>()->appendHiddenGame(QString::number(appId));
        KivPushDialog dialog;
        QSignalSpy switched(games().get(), &MyGamesModel::sigSwitchGameFromPush);
        emit notifications()->sigShowNewPushRule(pushRule(ruleId, type, appId));
        ASSERT_EQ(dialog.cards().size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(waitForEvent("rule_msg_desk_view"));
        EXPECT_EQ(msgIdOf(events("rule_msg_desk_view").first()), ruleId);
        static_cast<KivPushDialogViewModel::Delegate &>(dialog).addRuleDigest(
            pushRule(ruleId + 50, type, appId));
        QTest::mouseClick(dialog.cards().first()->findChild<QWidget *>(
                              QStringLiteral("pushBackWidget")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog.cards().size(), 1) << "the clicked card goes";
        const bool opens = type != 3;
        EXPECT_EQ(switched.size(), opens ? 1 : 0);
        EXPECT_EQ(ModelProvider::getModel<SqlModel>()->isHiddenGame(QString::number(appId)), !opens);
        EXPECT_EQ(notifications()->getRuleMessages(appId), opens ? QList<int>{ruleId} : QList<int>{});
        if (opens) {
            EXPECT_EQ(switched.first().first().toInt(), appId);
            ASSERT_TRUE(waitForEvent("rule_msg_desk_click"));
            EXPECT_EQ(msgIdOf(events("rule_msg_desk_click").first()), ruleId);
            ASSERT_TRUE(waitForEvent("my_game_view"));
        }
        EXPECT_EQ(events("rule_msg_desk_view").size(), 1)
            << "only the first card of a hidden pop-up is a view";
    }
}

TEST_F(PushDialogTest, OpeningAReservedGameMarksEachOfItsReservationsRead)
{
    KivPushDialog dialog;
    QSignalSpy tips(notifications().get(), &NotificationsModel::sigCreatOrCloseReservationTips);
    QSignalSpy status(notifications().get(), &NotificationsModel::sigSwitchReservationStatus);
    const QByteArray reservations
        = listData({{91, {1}, false, 6, 7}, {92, {1}, false, 6, 8}, {93, {1}, false, 6, 7}});
    server->script("POST", kMarkRead, apiReply(R"({"unread_data":{"count":0}})"), 10);
    for (int check = 0; check < 2; ++check) {
        server->script("GET", kMessages, apiReply(reservations));
        dialog.viewModel()->onReservationCheck(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->requestsTo(kMessages).size() == check + 1; },
                                    20000));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // The model hands over only the notifications new to it: emptied, it gives them again.
        notifications()->clearUserData();
    }
    emit notifications()->sigSetReservationRead(7);
    EXPECT_EQ(markedIds(*server), (QList<int>{91, 91, 93, 93})) << "duplicates included";
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first().at(0).toInt(), 7);
    EXPECT_FALSE(tips.first().at(1).toBool());
    EXPECT_TRUE(status.isEmpty()) << "game 8 is still reserved";
    emit notifications()->sigSetReservationRead(8);
    EXPECT_EQ(markedIds(*server).size(), 6);
    ASSERT_EQ(status.size(), 1);
    EXPECT_FALSE(status.first().first().toBool());
    emit notifications()->sigSetReservationRead(8);
    EXPECT_EQ(status.size(), 2) << "an empty list switches the status off again";
    EXPECT_EQ(markedIds(*server).size(), 6);
}

TEST_F(PushDialogTest, APassiveLogoutHidesAndASignOutDeletesAndStopsTheSignedOutPushes)
{
    KivPushDialog dialog;
    dialog.setScheduleStepMs(1);
    auto &delegate = static_cast<KivPushDialogViewModel::Delegate &>(dialog);
    delegate.scheduleMessageDigest(0, notification({1, {2}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cards().size() == 1; }, 10000));
    const auto session = ModelProvider::getModel<UserSessionModel>();
    emit session->sigPassiveLogout();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.cards().size(), 1);

    // A list reply held at the server until the player has signed out.
    DevServer::Reply held = apiReply(listData({{5, {2}}}));
    held.hold = QStringLiteral("list");
    server->script("GET", kMessages, held);
    QSignalSpy read(notifications().get(), &NotificationsModel::sigPushRead);
    QSignalSpy digest(notifications().get(), &NotificationsModel::sigMessageDigest);
    dialog.viewModel()->onPushMessageArrived(1);
    ASSERT_TRUE(server->waitHeld(QStringLiteral("list")));
    delegate.scheduleMessageDigest(1, notification({2, {2}}));
    emit session->sigUserDidLogout();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.cards().isEmpty());
    EXPECT_EQ(dialog.height(), 1);

    server->release(QStringLiteral("list"));
    ASSERT_TRUE(digest.wait(20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(read.isEmpty()) << "the earlier list reply is dropped";
    delegate.scheduleMessageDigest(2, notification({3, {2}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.cards().isEmpty(); }, 10000));
    EXPECT_EQ(cardIds(dialog), QList<int>{3}) << "the card scheduled before the sign-out stays away";
}

TEST_F(PushDialogTest, Gallery)
{
    notifications()->setPushContent(205, "Trial Island", "", 0);
    repository()->setGameInfo(205, QStringLiteral("{\"app_id\": 205}"));
    KivPushDigest game(205);
    Note note{31, {2}};
    KivPushDigest message(notification(note));
    KivPushDigest rule(pushRule(32, 1, 12));
    for (auto [card, name] : {std::pair<KivPushDigest *, const char *>{&game, "KivPushDigest-game"},
                              {&message, "KivPushDigest-message"},
                              {&rule, "KivPushDigest-rule"}}) {
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
        EXPECT_TRUE(saveShot(card, QString::fromLatin1(name)));
    }

    KivPushDialog dialog;
    auto &delegate = static_cast<KivPushDialogViewModel::Delegate &>(dialog);
    delegate.addGameDigest(205);
    delegate.addRuleDigest(pushRule(33, 2, 12));
    dialog.setScheduleStepMs(0);
    delegate.scheduleMessageDigest(0, notification({34, {2}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cards().size() == 3; }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("KivPushDialog-three")));
}

} // namespace
