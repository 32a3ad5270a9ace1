#include "GameRunTestSupport.h"

#include "ChildStarter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

void GameRunTest::SetUp()
{
    AccountTest::SetUp();
    // The hook reads the member at call time, so a test may change baseEnvironment between two
    // starts.
    GameStateModel::setBaseEnvironment([this] { return baseEnvironment; });
    GameStateModel::setAvxCheck([this] { return avx; });
    gameState = ModelProvider::getModel<GameStateModel>();
    ipc = ModelProvider::getModel<IpcModel>();
    behavior = ModelProvider::getModel<BehaviorModel>();
    ASSERT_TRUE(gameState && ipc && behavior);
}

void GameRunTest::TearDown()
{
    gameState.reset();
    ipc.reset();
    behavior.reset();
    AccountTest::TearDown();
    // Both hooks capture this fixture, so they must not outlast it.
    GameStateModel::setBaseEnvironment({});
    GameStateModel::setAvxCheck({});
    platform::ChildStarter::setInstance(nullptr);
}

QString GameRunTest::placeGame(const QString &relative, const QByteArray &script)
{
    const QString program = path(relative);
    QDir().mkpath(QFileInfo(program).absolutePath());
    EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program)) << program.toStdString();
    if (!script.isEmpty())
        writeFile(relative + QStringLiteral(".script"), script);
    return program;
}

std::vector<QJsonObject> GameRunTest::records(const QString &program, int count)
{
    QByteArrayList lines;
    waitUntil([&] {
        QFile file(program + QStringLiteral(".record"));
        // Each poll reads the whole file again; the final newline leaves an empty piece, which
        // must not count as a record.
        lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QByteArrayList();
        lines.removeAll(QByteArray());
        return lines.size() >= count;
    });
    std::vector<QJsonObject> result;
    for (const QByteArray &line : lines)
        result.push_back(QJsonDocument::fromJson(line).object());
    return result;
}

void GameRunTest::installGame(int gameId, const QString &program)
{
    const QFileInfo info(program);
    repository->setInstallPath(gameId, info.absolutePath());
    repository->setStartupPath(gameId, info.fileName());
}

std::vector<QJsonObject> GameRunTest::startEvents(const char *event, int gameId, int count)
{
    std::vector<QJsonObject> found;
    waitUntil([&] {
        // Starting over on each poll keeps an event from being counted twice.
        found.clear();
        for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.value("event").toString() == QLatin1String(event)
                && body.value("fields").toObject().value("app_id").toInt() == gameId)
                found.push_back(body);
        }
        return int(found.size()) >= count;
    });
    return found;
}
