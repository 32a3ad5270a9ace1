#include "SceneTest.h"

#include "SceneTimings.h"

#include "Model.h"
#include "ModelSessionReactions.h"

#include "DevServer.h"
#include "DiskLayer.h"
#include "MainWindow.h"
#include "SaveShot.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QWidget>

void SceneTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("web")});
}

void SceneTest::SetUp()
{
    m_home = std::make_unique<SandboxHome>(sandbox.path());
    // The disk layer keeps the home it was made under as a drive of its own: one per case.
    platform::DiskLayer::setInstance(nullptr);
    // The fresh settings store learns the local server's hosts and trust again.
    server->writeServiceSettings();
    server->command({{"cmd", "webapi.reset"}});
    server->clear();
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
    auto &timings = scene::SceneTimings::current();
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
    RespModel::setSessionReactions(nullptr);
    scene::SceneTimings::current() = {};
    m_home.reset();
    platform::DiskLayer::setInstance(nullptr);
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

::testing::AssertionResult SceneTest::shot(QWidget *widget, const QString &name)
{
    const QRect area(widget->mapTo(main, QPoint(0, 0)), widget->size());
    return saveShot(main->grab(area).toImage(), name);
}
