/*
 * Gives the scene's tests a local server shared by the suite, and each case its own sandbox,
 * shortened timings and main window. The scripting helpers put canned replies on that server, so
 * they must run before the request they are meant for. The fetch and evaluate helpers turn
 * asynchronous answers into blocking calls: a callback fills a local optional while the event loop
 * runs until it has a value or kWaitMs passes.
 */
#include "SceneTest.h"

#include "SceneResources.h"
#include "SceneTimings.h"

#include "DevServer.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "QCefView.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QTest>
#include <QWidget>

#include <optional>

std::shared_ptr<MyGamesModel> SceneTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> SceneTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

void SceneTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("web")});
    initSceneResources();
}

void SceneTest::SetUp()
{
    startServedCase(sandbox.path());
    auto &timings = scene::SceneTimings::current();
    // The timings are one shared object, so the case starts from the defaults again before it
    // shortens some of them.
    timings = {};
    timings.relayoutMs = 5;
    timings.moreGamesOpenMs = 5;
    timings.correctPositionMs = 5;
    timings.rollMs = 60;
    timings.rollUpClickMs = 5;
    main = showMainWindow();
}

void SceneTest::TearDown()
{
    closeClient();
    stopWebEngine();
    scene::SceneTimings::current() = {};
    endServedCase();
}

void SceneTest::scriptData(const QByteArray &method, const QByteArray &path,
                           const QJsonObject &data, int count)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"status", "ok"}, {"msg", "ok"},
                                           {"data", data}})
                     .toJson(QJsonDocument::Compact);
    server->script(method, path, reply, count);
}

QString SceneTest::staticUrl(const QString &path)
{
    return server->httpsUrl(QStringLiteral("/static/") + path, QStringLiteral("127.0.0.1"));
}

void SceneTest::scriptPicture(const QString &path, const QColor &colour)
{
    QImage image(QSize(48, 48), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "image/png"}};
    reply.body = bytes;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void SceneTest::scriptReply(const QString &path, int status, const QByteArray &body)
{
    DevServer::Reply reply;
    reply.status = status;
    reply.body = body;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void SceneTest::startWebEngine()
{
    webEngine = std::make_unique<TestWebEngine>(*server);
}

void SceneTest::stopWebEngine()
{
    // Does nothing when the engine was not started or has already been stopped, so a fixture may
    // call it ahead of this class's TearDown.
    webEngine.reset();
}

QVariant SceneTest::evaluate(QCefView *view, const QString &code)
{
    // Counts over the whole run, giving "test-1", "test-2" and so on, so an answer to an earlier
    // script is not taken for this one's.
    static int scripts = 0;
    const QString tag = QStringLiteral("test-%1").arg(++scripts);
    std::optional<QVariant> result;
    const auto connection = QObject::connect(
        view, &QCefView::reportJavascriptResult,
        [&](int, qint64, const QString &answered, const QVariant &value) {
            if (answered == tag)
                result = value;
        });
    // These are not ASSERTs because gtest's fatal checks need a void function. On a timeout the
    // caller gets a null QVariant, which toInt() reads as 0.
    EXPECT_TRUE(view->executeJavascriptWithResult(0, code, {}, tag));
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs))
        << code.toStdString();
    // The lambda refers to this call's locals, so it must be disconnected before they go.
    QObject::disconnect(connection);
    return result.value_or(QVariant());
}

void SceneTest::fetchRecord(int gameId)
{
    // Empty means no answer yet, false an answer that failed; the two checks below report them
    // apart.
    std::optional<bool> ok;
    games()->getGameLibraryAppForce(gameId, 0,
                                    [&](ModelResult result, AppInfo) { ok = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, kWaitMs));
    ASSERT_TRUE(*ok) << "the record of game " << gameId;
}

void SceneTest::fetchGroup(int gameId)
{
    std::optional<bool> ok;
    games()->fetchAppGroup(gameId, [&](ModelResult result, AppGroupData) { ok = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, kWaitMs));
    ASSERT_TRUE(*ok) << "the group of game " << gameId;
}

::testing::AssertionResult SceneTest::shot(QWidget *widget, const QString &name)
{
    // The main window is grabbed, not the widget, so whatever is stacked over the widget is in the
    // picture. The widget must be a descendant of the main window for mapTo.
    const QRect area(widget->mapTo(main, QPoint(0, 0)), widget->size());
    return saveShot(main->grab(area).toImage(), name);
}
