#include "PanelTest.h"

#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "ModelSessionReactions.h"
#include "MyGamesModel.h"
#include "PanelsResources.h"
#include "SaveShot.h"
#include "http.h"
#include "Model.h"

#include <QJsonDocument>
#include <QTest>
#include <QWidget>

namespace {

constexpr char kAppRoute[] = "/app/v1/game_library/app";

} // namespace

void PanelTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi")});
    initPanelsResources();
}

void PanelTest::SetUp()
{
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
    server->command({{"cmd", "webapi.reset"}});
    server->clear();
    main = showMainWindow();
    games = ModelProvider::getModel<MyGamesModel>();
}

void PanelTest::TearDown()
{
    RespModel::setSessionReactions(nullptr);
}

QJsonObject PanelTest::catalogueEntry(int gameId)
{
    HTTP http;
    std::string body;
    const QString url = server->httpsUrl(
        QStringLiteral("%1?force=0&app_id=%2").arg(QLatin1String(kAppRoute)).arg(gameId),
        QStringLiteral("127.0.0.1"));
    if (!http.get(url.toStdString(), {}, body))
        return {};
    // The catalogue names the shipped server's address; this server listens elsewhere.
    const QByteArray moved = QByteArray::fromStdString(body).replace(
        "https://127.0.0.1:18443/",
        server->httpsUrl(QStringLiteral("/"), QStringLiteral("127.0.0.1")).toUtf8());
    return QJsonDocument::fromJson(moved).object().value(QStringLiteral("data")).toObject();
}

bool PanelTest::fetchGame(int gameId)
{
    return fetchVariant(gameId, {});
}

bool PanelTest::fetchVariant(int gameId, const QJsonObject &members)
{
    QJsonObject entry = catalogueEntry(gameId);
    if (entry.isEmpty())
        return false;
    for (auto member = members.begin(); member != members.end(); ++member)
        entry.insert(member.key(), member.value());
    scriptData(kAppRoute, entry);
    bool done = false;
    bool ok = false;
    games->getGameLibraryAppForce(gameId, 0, [&](ModelResult result, AppInfo) {
        ok = result.ok;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, kWaitMs) && ok;
}

void PanelTest::scriptData(const QByteArray &path, const QJsonObject &data, int count)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"status", "ok"}, {"msg", "ok"},
                                           {"data", data}})
                     .toJson(QJsonDocument::Compact);
    server->script("GET", path, reply, count);
}

void PanelTest::place(QWidget *panel, const QSize &size, const QPoint &position)
{
    panel->move(position);
    panel->resize(size);
    panel->show();
    panel->raise();
}

QString PanelTest::staticUrl(const QString &path)
{
    return server->httpsUrl(QStringLiteral("/static/") + path, QStringLiteral("127.0.0.1"));
}

::testing::AssertionResult PanelTest::shot(QWidget *panel, const QString &name)
{
    const QRect area(panel->mapTo(main, QPoint(0, 0)), panel->size());
    return saveShot(main->grab(area).toImage(), name);
}
