/*
 * Starts one local server for a suite and signs a player in through it before each case, so cases
 * drive the real models and HTTP code. SetUp resets the web API, logs in with a code the server
 * hands out and clears the request log. Cases then fetch through the model, with scripted replies
 * built by listReply and apiReply where needed, and read back what the client sent with events,
 * markedRead and listRequests. waitUntil runs the event loop for an expected result; settle drains
 * work when nothing is expected.
 */
#include "NotificationViewTest.h"

#include "ModelProvider.h"
#include "NotificationResources.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThreadPool>
#include <QUrlQuery>

const QByteArray NotificationViewTest::kMessages = "/app/v1/message_box/messages";
const QByteArray NotificationViewTest::kMarkRead = "/app/v1/message_box/message/mark_read";
const QByteArray NotificationViewTest::kEvents = "/sdk/events";
std::unique_ptr<DevServer> NotificationViewTest::server;

void NotificationViewTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    initNotificationResources();
    // A process reads the service hosts once: the server starts before any case runs.
    server = std::make_unique<DevServer>();
    ASSERT_TRUE(server->startWithSettings({QStringLiteral("webapi")}))
        << server->errorString().toStdString();
    ASSERT_TRUE(HTTP::globalInit());
}

void NotificationViewTest::TearDownTestSuite()
{
    server.reset();
}

void NotificationViewTest::SetUp()
{
    server->command({{"cmd", "webapi.reset"}});
    const QString code = server->command({{"cmd", "webapi.login_code"}}).value("code").toString();
    bool answered = false;
    ModelProvider::getModel<UserSessionModel>()->login(
        {code.toStdString(), std::string(), std::string(), std::string()},
        [&](ModelResult, UserSession::Login::Res) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(ModelProvider::getModel<UserSessionModel>()->isLogin());
    // Requests set off by the sign-in must end before the log is cleared, or they would count
    // towards the case's own.
    settle();
    server->clear();
}

void NotificationViewTest::TearDown()
{
    // Handlers run by the first round may start further requests; the second round waits for
    // those.
    settle();
    settle();
}

bool NotificationViewTest::waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 30000);
}

void NotificationViewTest::settle()
{
    // The pool is drained first so that what its jobs posted is already queued when this thread
    // delivers it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool NotificationViewTest::fetchPage(int page, int size)
{
    // True means the callback ran, whatever its result: a reply with code 1000 counts as answered
    // too.
    bool answered = false;
    ModelProvider::getModel<NotificationsModel>()->getNotificationList(
        page, size, [&](ModelResult, MyNotifications::NotificationList::Res) { answered = true; });
    return waitUntil([&] { return answered; });
}

CommonDataType::Notification NotificationViewTest::notification(int id, std::vector<int> scenes)
{
    CommonDataType::Notification n;
    n.id = id;
    n.origin_msg_id = 1000 + id;
    n.status = 1;
    n.create_time = 1711837800;
    n.relate_type = 6;
    n.msg_data.msg_title = "Title " + std::to_string(id);
    n.show_scene = std::move(scenes);
    return n;
}

// Uses the same field values as notification(): id 5 gives origin_msg_id 1005 and "Title 5". An
// empty id list gives an empty msg_list.
QByteArray NotificationViewTest::listReply(const QList<int> &ids, std::vector<int> scenes)
{
    QJsonArray list;
    QJsonArray sceneList;
    for (int scene : scenes)
        sceneList << scene;
    for (int id : ids)
        list << QJsonObject{{"id", id},
                            {"origin_msg_id", 1000 + id},
                            {"status", 1},
                            {"create_time", 1711837800},
                            {"relate_type", 6},
                            {"msg_data", QJsonObject{{"msg_title", QStringLiteral("Title %1").arg(id)}}},
                            {"show_scene", sceneList}};
    return QJsonDocument(QJsonObject{{"msg_list", list}}).toJson(QJsonDocument::Compact);
}

// The data is pasted in unescaped, so it must be valid JSON itself. apiReply(1000) gives code 1000
// with data null.
DevServer::Reply NotificationViewTest::apiReply(int code, const QByteArray &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = "{\"code\":" + QByteArray::number(code) + ",\"msg\":\"scripted\",\"data\":" + data + "}";
    return reply;
}

QList<QJsonObject> NotificationViewTest::events()
{
    QList<QJsonObject> found;
    for (const DevServer::Request &request : server->requestsTo(kEvents))
        found << QJsonDocument::fromJson(request.body).object();
    return found;
}

QList<int> NotificationViewTest::markedRead()
{
    // A body without a numeric msg_id shows up as 0 rather than being skipped.
    QList<int> ids;
    for (const DevServer::Request &request : server->requestsTo(kMarkRead))
        ids << QJsonDocument::fromJson(request.body).object().value("msg_id").toInt();
    return ids;
}

QStringList NotificationViewTest::listRequests()
{
    QStringList pages;
    for (const DevServer::Request &request : server->requestsTo(kMessages)) {
        const QUrlQuery query(QString::fromUtf8(request.query));
        pages << query.queryItemValue("page_index") + "/" + query.queryItemValue("page_size");
    }
    return pages;
}
