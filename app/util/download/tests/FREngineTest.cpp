#include "FREngineTest.h"

#include "AppEnvironment.h"
#include "AppModels.h"
#include "BehaviorModel.h"
#include "FRDownloader.h"
#include "Locations.h"
#include "ProcessUtil.h"
#include "ProgramFolder.h"
#include "http.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

const QByteArray kEvents = "/sdk/events";
const QByteArray kReports = "/app/v1/file_distribution/report";

// Points the platform API of the user's copy of the data file at `host`.
void setApiHost(const QString &host)
{
    QFile file(platform::userConfigRoot() + QStringLiteral("/environments.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject environments = data.value(QStringLiteral("environments")).toObject();
    environments.insert(QStringLiteral("webApi"),
                        QJsonObject{{QStringLiteral("live"), host}, {QStringLiteral("qa"), host}});
    // value() gave a copy, so the edited object has to be put back before it is written.
    data.insert(QStringLiteral("environments"), environments);
    // Truncate drops the old text; otherwise a shorter document would leave a tail behind it and
    // no longer parse.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(data).toJson());
}

} // namespace

void FREngineTest::SetUp()
{
    // Comes before the steps that may open settings, so that they use this test's folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("config")));
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    // The override edits the file in place, so the file has to exist by now, and the reload below
    // has to come after it.
    if (!apiHost.isEmpty())
        setApiHost(apiHost);
    AppEnvironment::reload(); // the table of this case's settings
    ASSERT_TRUE(HTTP::globalInit());
    registry = std::make_unique<ModelProvider>(createAppModel);
    misc = ModelProvider::getModel<MiscModel>();
    repo = ModelProvider::getModel<RepositoryModel>();
    misc->setZeroMQPorts(5001, 5002);
    misc->setRelayToken(kRelayToken);
    // Attached before a test can create an engine, so the spy holds the commands from the first
    // one on.
    requests = std::make_unique<QSignalSpy>(misc.get(), &MiscModel::sigDownloadReq);

    ASSERT_TRUE(QDir().mkpath(programFolder()));
    // QFile::copy does not overwrite, so this needs a folder without an earlier copy.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_FETCHRELAY_STANDIN),
                            programFolder() + QStringLiteral("/fetchrelay")));
    ProgramFolder::setForTests(programFolder());
    ASSERT_TRUE(QDir().mkpath(downloadFolder()));

    // Events are posted once the analytics configuration is known.
    bool configured = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
}

// The order matters: programs are ended first, then pool tasks run out, then the events they
// posted are delivered while the models still exist. The spy and the shared pointers are released
// before the registry is cleared, so the fixture itself keeps no model alive past that point.
void FREngineTest::TearDown()
{
    Util::killProcessesOfExecutable(programFolder() + QStringLiteral("/fetchrelay"), 0, 1000, true,
                                    true);
    ProgramFolder::setForTests(QString());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    requests.reset();
    misc.reset();
    repo.reset();
    registry->clear();
}

bool FREngineTest::waitUntil(const std::function<bool()> &done)
{
    // The condition is tested before the deadline, so one that already holds returns true at once,
    // without running any events.
    const QDeadlineTimer guard(30000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void FREngineTest::prepare(FRDownloader &engine)
{
    // The content id is the one reply() sends and commands() filters by; an engine with another id
    // would not show up in either.
    engine.setGameId(kGameId);
    engine.setGameContentId(kContentId);
    engine.setPath(downloadFolder());
    engine.setVersion(QStringLiteral("1.2.0.7"), QStringLiteral("1.1.0.3"));
    engine.setDlcs(QStringLiteral(R"([{"app_content_id":8,"version_code":"1"}])"), QString());
}

int FREngineTest::startCount() const
{
    // Counts finished records alone: "00000000001234567890-42" matches, while the same name with
    // ".part" is still being written and does not.
    return QDir(programFolder() + QStringLiteral("/starts"))
        .entryList(QDir::Files | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^[0-9]+-[0-9]+$")))
        .size();
}

QList<StandInStart> FREngineTest::starts(int count)
{
    // A timeout is recorded as a failure but does not stop the test, so the list can be shorter
    // than `count`; it can also be longer.
    EXPECT_TRUE(waitUntil([&] { return startCount() >= count; }))
        << "the stand-in started " << startCount() << " times, not " << count;
    const QDir folder(programFolder() + QStringLiteral("/starts"));
    QList<StandInStart> list;
    // Sorting by name gives the order of starting, because names begin with the time in
    // nanoseconds, padded with zeros to 20 digits.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".part")))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        StandInStart start;
        // The part after the first dash: "00000000001234567890-42" gives 42.
        start.pid = name.section(QLatin1Char('-'), 1).toLongLong();
        const QStringList lines
            = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("cwd=")) && start.workingDirectory.isEmpty())
                start.workingDirectory = line.mid(4);
            else if (line.startsWith(QLatin1String("token=")) && start.token.isEmpty())
                start.token = line.mid(6);
            else
                start.arguments << line;
        }
        list << start;
    }
    return list;
}

void FREngineTest::reply(int type, const QString &data)
{
    // Raises the model's signal directly, so no message has to travel from a real program.
    emit misc->sigDownlaodAck(kContentId, type, data);
}

QList<QPair<int, QString>> FREngineTest::commands() const
{
    QList<QPair<int, QString>> sent;
    // Reads what the spy has gathered since SetUp, without waiting and without clearing it, so
    // repeated calls return earlier commands again.
    for (const QList<QVariant> &request : *requests) {
        if (request.at(0).toInt() == kContentId)
            sent << qMakePair(request.at(1).toInt(), request.at(2).toString());
    }
    return sent;
}

std::vector<nlohmann::json> FREngineTest::events(const std::string &name)
{
    // Events are posted one after the other in the order raised: once a marker raised now has
    // arrived, so has everything before it.
    static int markers = 0;
    const std::string marker = "test_marker_" + std::to_string(++markers);
    ModelProvider::getModel<BehaviorModel>()->reportEvent(marker);
    std::vector<nlohmann::json> found;
    bool markerSeen = false;
    const auto collect = [&] {
        // Each poll goes through the server's list again, so the results start empty or events
        // would be counted twice.
        found.clear();
        markerSeen = false;
        for (const DevServer::Request &request : server.requestsTo(kEvents)) {
            // With exceptions off, a body that is not JSON gives a discarded value, which the
            // object check below skips.
            const nlohmann::json event
                = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (!event.is_object())
                continue;
            const std::string eventName = event.value("event", "");
            markerSeen = markerSeen || eventName == marker;
            if (eventName == name)
                found.push_back(event);
        }
        return markerSeen;
    };
    EXPECT_TRUE(waitUntil(collect)) << "the events did not arrive";
    return found;
}

// A timeout is not recorded as a failure here: after 30 seconds the shorter list is returned, and
// the caller has to check its size. Bodies that do not parse stay in the list as discarded values
// and count too.
std::vector<nlohmann::json> FREngineTest::reports(std::size_t count)
{
    std::vector<nlohmann::json> found;
    const auto collect = [&] {
        found.clear();
        for (const DevServer::Request &request : server.requestsTo(kReports))
            found.push_back(nlohmann::json::parse(request.body.toStdString(), nullptr, false));
        return found.size() >= count;
    };
    waitUntil(collect);
    return found;
}

QStringList FREngineTest::keyFiles() const
{
    // Stays empty when the key folder does not exist, so a test can call this before any key is
    // written.
    QStringList files;
    for (const QString &name : QDir(keyFolder()).entryList({QStringLiteral("*.bin")}, QDir::Files))
        files << keyFolder() + QLatin1Char('/') + name;
    return files;
}
