/*
 * Gives a panel test a local server, a shown main window and the games model, and lets it decide
 * what the server answers next. The server is started once for the suite, and SetUp resets it
 * before the window opens. A game record is read from the catalogue by a plain HTTP request,
 * changed as JSON, scripted as a reply of the same route and then requested through the model.
 * Checks that something did not happen first wait for a known reply, so the client has had time to
 * act.
 */
#include "PanelTest.h"

#include "BehaviorModel.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "ModelSessionReactions.h"
#include "MyGamesModel.h"
#include "PanelsResources.h"
#include "SaveShot.h"
#include "http.h"
#include "Model.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

constexpr char kAppRoute[] = "/app/v1/game_library/app";

} // namespace

void PanelTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("web")});
    initPanelsResources();
}

void PanelTest::SetUp()
{
    // The reactions are installed and the server reset before the window is shown, so whatever the
    // window requests on opening already meets both.
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
    server->command({{"cmd", "webapi.reset"}});
    server->clear();
    main = showMainWindow();
    games = ModelProvider::getModel<MyGamesModel>();
}

void PanelTest::TearDown()
{
    // The reactions are held by RespModel itself and would otherwise outlive this test.
    RespModel::setSessionReactions(nullptr);
}

// Asks the server directly and not through the model, so reading the catalogue leaves the model's
// records alone. A failed request, a body that is no JSON and a reply without data all give an
// empty object.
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
    // Replaces top-level members whole: a nested object given here loses whatever the catalogue's
    // version held besides.
    for (auto member = members.begin(); member != members.end(); ++member)
        entry.insert(member.key(), member.value());
    // The entry has to be read before this line. The catalogue is read over the same route, so a
    // later read would use up the scripted reply meant for the model.
    scriptData(kAppRoute, entry);
    bool done = false;
    bool ok = false;
    games->getGameLibraryAppForce(gameId, 0, [&](ModelResult result, AppInfo) {
        ok = result.ok;
        done = true;
    });
    // True takes both an answer within kWaitMs and a successful result.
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
    // Position and size are set before show, so the panel first appears with its final geometry.
    // raise puts it above siblings already on the window.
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
    // The window is grabbed and not the panel, so whatever shows through or overlaps the panel is
    // in the picture. mapTo needs main to be an ancestor of the panel.
    const QRect area(panel->mapTo(main, QPoint(0, 0)), panel->size());
    return saveShot(main->grab(area).toImage(), name);
}

void PanelTest::roundTrip()
{
    bool answered = false;
    games->getServerInformation([&](ModelResult, ServerInfoData) { answered = true; });
    // A failed assertion leaves this helper but not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
}

bool PanelTest::served(const QString &path)
{
    return QTest::qWaitFor(
        [&] {
            const auto requests = server->requestsTo("/static/" + path.toLatin1());
            // A replyStatus of 0 means not answered yet. Looking at the last request keeps an
            // earlier, answered one from hiding a newer one that is still pending.
            return !requests.isEmpty() && requests.last().replyStatus != 0;
        },
        kWaitMs);
}

QByteArray PanelTest::png(const QColor &colour, const QSize &size)
{
    // The format has no alpha and PNG loses nothing, so a decoded pixel can be compared with the
    // colour exactly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void PanelTest::scriptPicture(const QString &path, const QColor &colour, const QString &gate)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "image/png"}};
    reply.body = png(colour);
    reply.hold = gate;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void PanelTest::scriptMissing(const QString &path, const QString &gate)
{
    DevServer::Reply reply;
    reply.status = 404;
    reply.body = "not found";
    reply.hold = gate;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void PanelTest::enableUsageEvents()
{
    // Empty until the reply comes, then true or false. This keeps a missing answer apart from a
    // refused one, and the value is read only after the first assertion found it set.
    std::optional<bool> configured;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult result, auto) { configured = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, kWaitMs));
    ASSERT_TRUE(*configured) << "the analytics service's configuration";
}

QList<QJsonObject> PanelTest::usageEvents()
{
    QList<QJsonObject> events;
    for (const DevServer::Request &request : server->requestsTo("/sdk/events"))
        events << QJsonDocument::fromJson(request.body).object();
    return events;
}
