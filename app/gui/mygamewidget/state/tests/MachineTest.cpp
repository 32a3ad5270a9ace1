/*
 * Builds the surroundings a state machine test runs in and takes them down again. The constructor
 * points the settings at the test's own folder, makes the model registry and prepares three games,
 * and only then attaches the recorder that turns model signals into short strings in one list. A
 * test asks settledMachine for a machine, drives it, and compares that list and the captured log
 * with what it expects. Both are emptied by clearRecords, so a check sees just what happened since
 * the last call.
 */
#include "MachineTest.h"

#include "AppModels.h"
#include "AppState.h"
#include "MyGamesModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "StateClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

QString gameEvent(const char *name, int gameId)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(gameId);
}

} // namespace

BusRecorder::BusRecorder()
{
    // The recorder listens to the models the fixture shares with the machine, so it is made after
    // the registry and destroyed before the registry is cleared.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigUpdateFSMState, this,
            [this](int id) { events << gameEvent("update", id); });
    connect(games.get(), &MyGamesModel::sigStartEnter, this,
            [this](int id) { events << gameEvent("enter", id); });
    connect(games.get(), &MyGamesModel::sigStartLeave, this,
            [this](int id) { events << gameEvent("leave", id); });
    connect(games.get(), &MyGamesModel::sigGameDownloadStart, this, [this](int id, bool isUpdate) {
        events << gameEvent("downloadStart", id) + (isUpdate ? " true" : " false");
    });
    connect(games.get(), &MyGamesModel::sigGameDownloadTimeLeft, this, [this](int id, int left) {
        events << gameEvent("timeLeft", id) + ' ' + QString::number(left);
    });
    const auto repair = ModelProvider::getModel<RepairModel>();
    connect(repair.get(), &RepairModel::sigReuqestRepair, this, [this](int id, int content) {
        events << gameEvent("repair", id) + ' ' + QString::number(content);
    });
}

MachineTest::MachineTest()
{
    // QSettings::setPath does not reach settings objects that already exist, so this comes before
    // the registry and its models.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("config")));
    registry = std::make_unique<ModelProvider>(createAppModel);
    // The source reads nowMs at each call, so a test moves time by assigning that field. It
    // captures this, which is why the destructor replaces it.
    fsm::StateClock::setSource([this] { return nowMs; });
    // All three games get a record, but kNew gets no folder or version code, and that makes it the
    // game that is not installed.
    for (const int gameId : {kNew, kInstalled, kStaged})
        storeRecord(gameId, "\"app_content_id\":" + QByteArray::number(kContentId));
    install(kInstalled);
    install(kStaged);
    writeAppState(kStaged, 3);
    bus = std::make_unique<BusRecorder>();
}

MachineTest::~MachineTest()
{
    bus.reset();
    fsm::StateClock::setSource({});
    registry->clear();
}

void MachineTest::storeRecord(int gameId, const QByteArray &members)
{
    // The comma is added only when there are members: game 7 with a content id gives
    // {"app_id":7,"app_content_id":501}, and empty members give {"app_id":7}.
    const QByteArray record = "{\"app_id\":" + QByteArray::number(gameId)
                              + (members.isEmpty() ? QByteArray() : ',' + members) + '}';
    ModelProvider::getModel<RepositoryModel>()->setGameInfo(gameId, QString::fromUtf8(record));
}

void MachineTest::install(int gameId)
{
    const QString folder = QStringLiteral("games/%1").arg(gameId);
    writeFile(folder + QStringLiteral("/game.bin"), "game");
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setInstallPath(gameId, path(folder));
    repository->setVersionCode(gameId, QStringLiteral("1.0.%1").arg(gameId));
}

void MachineTest::writeAppState(int gameId, int mode)
{
    using namespace fetchrelay::download;
    AppStateRecord record;
    record.AppId = std::to_string(gameId);
    AppContentState content;
    content.AppContentId = std::to_string(kContentId);
    content.Version = "1.0";
    content.Mode = mode;
    record.staged_contents[content.AppContentId] = content;
    writeAppStateText(gameId, QByteArray::fromStdString(encodeAppState(record)));
}

void MachineTest::writeAppStateText(int gameId, const QByteArray &text)
{
    writeFile(QStringLiteral("games/%1/.dlstorage/downloading/%1_app.state").arg(gameId), text);
}

void MachineTest::setHalfDownload(int gameId, bool flag, bool description)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Clearing first makes the result independent of earlier calls: with flag false nothing is
    // left on record.
    repository->removeHalfDownloadFlags(gameId);
    if (flag)
        repository->setHalfDownloadFlag(gameId, 1);
    repository->setLastDownloadProgressDesc(gameId,
                                            description ? QStringLiteral("1.20 GB") : QString());
}

void MachineTest::setHalfRepair(int gameId, bool flag)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->removeHalfRepairFlag(gameId);
    if (flag)
        repository->setHalfRepairFlag(gameId, 1);
}

std::unique_ptr<fsm::FSM> MachineTest::settledMachine(int gameId)
{
    auto machine = std::make_unique<fsm::FSM>(gameId);
    machine->Reset();
    // Reset posts part of its work, so the posted events have to run before the records are
    // cleared, or that work would show up in the test's own checks.
    runPosted();
    clearRecords();
    return machine;
}

void MachineTest::runPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void MachineTest::clearRecords()
{
    bus->events.clear();
    // The old capture is destroyed before the new one is built, so two never exist at once.
    log.reset();
    log = std::make_unique<LogCapture>();
}

std::vector<std::string> MachineTest::logged(spdlog::level::level_enum level) const
{
    std::vector<std::string> texts;
    for (const LogCapture::Line &line : log->lines(level))
        texts.push_back(line.text);
    return texts;
}
