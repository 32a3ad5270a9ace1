/*
 * Runs panel tests against a local server with a sandboxed client, and offers helpers for records,
 * static files, settings and pictures. SetUp starts the served case before it opens the main
 * window, and TearDown takes things down in the reverse direction, client first. Records reach the
 * model by a scripted reply followed at once by the model's own request on the same route. Static
 * files can be scripted as well, and a test waits on the server's request log or on a round trip
 * of its own before it checks the result.
 */
#include "PanelsTest.h"

#include "PanelTimings.h"
#include "PanelsResources.h"

#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "DevServer.h"
#include "SaveShot.h"
#include "http.h"

#include "SettingsStore.h"


#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QTest>


namespace {

constexpr char kAppRoute[] = "/app/v1/game_library/app";

} // namespace

void PanelsTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("web")});
    initPanelsResources();
}

void PanelsTest::SetUp()
{
    // The case must run before the window is made, since the window belongs to the client that
    // uses it. The timings are shared by the whole process, so they are put back to their defaults
    // before the one value is shortened for tests.
    startServedCase(sandbox.path());
    panels::PanelTimings::current() = {};
    panels::PanelTimings::current().menuUnblockMs = 20;
    main = showMainWindow();
}

void PanelsTest::startWebEngine()
{
    // Made on demand, as few tests need it, and a second call keeps the running engine.
    if (!m_webEngine)
        m_webEngine = std::make_unique<TestWebEngine>(*server);
}

void PanelsTest::TearDown()
{
    // The order is fixed: the client takes its web views along, then the engine may go, and the
    // served case ends last. Widgets a test still holds in its fixture must not count on the
    // window after this line.
    closeClient();
    // The web views went with the client, before the engine.
    m_webEngine.reset();
    // Without this the shortened menu delay would carry over into later tests of the process.
    panels::PanelTimings::current() = {};
    endServedCase();
}

// The model is looked up at each call and not stored, so the fixture itself holds no reference to
// it when TearDown closes the client.
std::shared_ptr<MyGamesModel> PanelsTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> PanelsTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

// Sends the model's request and reports whether it succeeded in time. What comes back is up to the
// server, so script the reply first if the test needs a particular one.
bool PanelsTest::requestRecord(int gameId)
{
    bool answered = false;
    bool ok = false;
    games()->getGameLibraryAppForce(gameId, 0, [&](ModelResult result, AppInfo) {
        ok = result.ok;
        answered = true;
    });
    return QTest::qWaitFor([&] { return answered; }, kWaitMs) && ok;
}

// Takes the server's own reply with nothing scripted, and signs in first when nobody is. Both
// steps are checked, since a successful answer alone does not show that the model kept a record
// for this id.
void PanelsTest::fetchRecord(int gameId)
{
    if (!ModelProvider::getModel<UserSessionModel>()->isLogin())
        signIn();
    ASSERT_TRUE(requestRecord(gameId)) << "the record of game " << gameId << " failed";
    ASSERT_TRUE(games()->hasGameInfo(gameId)) << "no record of game " << gameId;
}

QJsonObject PanelsTest::catalogueEntry(int gameId)
{
    HTTP http;
    std::string body;
    const QString url = server->httpsUrl(
        QStringLiteral("%1?force=0&app_id=%2").arg(QLatin1String(kAppRoute)).arg(gameId),
        QStringLiteral("127.0.0.1"));
    // An empty object stands for failure, and fetchCopy then stops before it scripts anything.
    if (!http.get(url.toStdString(), {}, body))
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .object()
        .value(QStringLiteral("data"))
        .toObject();
}

bool PanelsTest::fetchGame(int gameId)
{
    return fetchVariant(gameId, {});
}

bool PanelsTest::fetchVariant(int gameId, const QJsonObject &members)
{
    return fetchCopy(gameId, gameId, members);
}

// Files one game's catalogue entry under another id: fetchCopy(900, 42, {}) requests game 900 and
// receives the record of 42 with app_id 900. With equal ids it is a plain fetch, which is how
// fetchVariant uses it.
bool PanelsTest::fetchCopy(int gameId, int sourceId, const QJsonObject &members)
{
    QJsonObject entry = catalogueEntry(sourceId);
    if (entry.isEmpty())
        return false;
    // The id is set before the members are applied, so a test can still override app_id through
    // them.
    entry.insert(QStringLiteral("app_id"), gameId);
    for (auto member = members.begin(); member != members.end(); ++member)
        entry.insert(member.key(), member.value());
    // Scripted after catalogueEntry has read the same route, and used up by the request on the
    // next line.
    scriptData(kAppRoute, entry);
    return requestRecord(gameId);
}

void PanelsTest::scriptData(const QByteArray &path, const QJsonObject &data, int count)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"status", "ok"}, {"msg", "ok"},
                                           {"data", data}})
                     .toJson(QJsonDocument::Compact);
    server->script("GET", path, reply, count);
}

void PanelsTest::place(QWidget *panel, const QSize &size, const QPoint &position)
{
    panel->move(position);
    panel->resize(size);
    panel->show();
    panel->raise();
}

QString PanelsTest::staticUrl(const QString &path)
{
    return server->httpsUrl(QStringLiteral("/static/") + path, QStringLiteral("127.0.0.1"));
}

bool PanelsTest::recordBackground(int gameId, const QString &name, const QString &image,
                                  const QString &video)
{
    // The record is written from scratch with these four members, so nothing from the catalogue
    // can affect a background test.
    const QJsonObject entry{{"app_id", gameId},
                            {"display_name", name},
                            {"background_image", image},
                            {"background_video", video}};
    scriptData("/app/v1/game_library/app", entry);
    return requestRecord(gameId);
}

void PanelsTest::serveStatic(const QString &path, const QByteArray &body, int status,
                             const QString &gate)
{
    // No content type is set, so the body goes out just as the test gave it, with any status. A
    // named gate holds the reply back.
    DevServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.hold = gate;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

int PanelsTest::staticRequests(const QString &path)
{
    // Counts requests that are still unanswered as well, so it can tell that a picture was asked
    // for, or not asked for again, while its reply is held.
    return server->requestsTo("/static/" + path.toLatin1()).size();
}

::testing::AssertionResult PanelsTest::shot(QWidget *panel, const QString &name)
{
    // The area is given in the window's coordinates, so the panel has to be a descendant of main.
    const QRect area(panel->mapTo(main, QPoint(0, 0)), panel->size());
    return saveShot(main->grab(area).toImage(), name);
}

void PanelsTest::roundTrip()
{
    bool answered = false;
    games()->getServerInformation([&](ModelResult, ServerInfoData) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
}

bool PanelsTest::served(const QString &path)
{
    return answered("/static/" + path.toLatin1());
}

bool PanelsTest::answered(const QByteArray &path)
{
    return QTest::qWaitFor(
        [&] {
            const auto requests = server->requestsTo(path);
            // The log lists a request before its reply is sent, with a status of 0 until then, so
            // the presence of an entry is not enough.
            return !requests.isEmpty() && requests.last().replyStatus != 0;
        },
        kWaitMs);
}

QByteArray PanelsTest::png(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void PanelsTest::scriptPicture(const QString &path, const QColor &colour, const QString &gate)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "image/png"}};
    reply.body = png(colour);
    reply.hold = gate;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void PanelsTest::scriptMissing(const QString &path, const QString &gate)
{
    DevServer::Reply reply;
    reply.status = 404;
    reply.body = "not found";
    reply.hold = gate;
    server->script("GET", "/static/" + path.toLatin1(), reply);
}

void PanelsTest::setting(const QString &key, const QVariant &value)
{
    // Writes through the settings store itself. A value a panel reads while it is constructed must
    // be set before the panel is made.
    settings::SettingsStore().setValue(key, value);
}

QVariant PanelsTest::settingValue(const QString &key)
{
    return settings::SettingsStore().value(key);
}

bool PanelsTest::hasSetting(const QString &key)
{
    return settings::SettingsStore().contains(key);
}

std::unique_ptr<QWidget> PanelsTest::darkHost()
{
    auto host = std::make_unique<QWidget>(getMainWindow());
    host->setGeometry(0, 0, 700, 400);
    host->setObjectName(QStringLiteral("darkHost"));
    host->setAttribute(Qt::WA_StyledBackground);
    // The rule names the host, so its dark background is not inherited by the panels placed inside
    // it, as a bare declaration would be.
    host->setStyleSheet(QStringLiteral("#darkHost {background: #16171A;}"));
    host->show();
    return host;
}

QString PanelsTest::installDriftwing()
{
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Driftwing"));
    // mkpath creates the missing parents too and accepts a folder that is already there. The
    // folders exist before the repository is told of the path, and the path it gets is the game's
    // folder, not bin.
    QDir().mkpath(folder + QStringLiteral("/bin"));
    repository()->setInstallPath(43, folder);
    return folder;
}

ViewParams PanelsTest::paramsOf(int gameId)
{
    // View parameters carry the id as text, so 42 is passed as "42".
    return {{QStringLiteral("gameId"), QString::number(gameId)}};
}
