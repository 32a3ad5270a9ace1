// The fixture of the state machine tests: the client's real models on a settings store of the
// test's own, games prepared through their stored records, install folders and app-state files,
// a fake clock, a capture of the log and a recorder of the signals the machine sends.
#pragma once

#include "FSM.h"

#include "LogCapture.h"
#include "ModelProvider.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// What the machine announces, in order: "update 7", "enter 7", "leave 7", "downloadStart 7 true",
// "timeLeft 7 12", "repair 7 501".
class BusRecorder : public QObject
{
public:
    BusRecorder();
    QStringList events;
    int count(const QString &event) const { return int(events.count(event)); }
};

class MachineTest : public SandboxTest
{
protected:
    // Not installed, installed, installed with a staged repair.
    static constexpr int kNew = 7;
    static constexpr int kInstalled = 8;
    static constexpr int kStaged = 9;
    static constexpr int kContentId = 501;
    static constexpr qint64 kNowSeconds = 1700000000;

    MachineTest();
    ~MachineTest() override;

    // The game's stored library record with these JSON members besides "app_id".
    void storeRecord(int gameId, const QByteArray &members);
    // An install folder with one file, and the version code.
    void install(int gameId);
    // The downloader's "<id>_app.state" in the game's install folder: staged content of the
    // game's content id in `mode`, or the raw text.
    void writeAppState(int gameId, int mode);
    void writeAppStateText(int gameId, const QByteArray &text);
    // The half-download keys: the flag and the progress description, each present or absent.
    void setHalfDownload(int gameId, bool flag, bool description);
    void setHalfRepair(int gameId, bool flag);

    // A machine made as the view model makes it (construction, then Reset), with its first
    // reset's posted commit run; the recorder and the log start empty afterwards.
    std::unique_ptr<fsm::FSM> settledMachine(int gameId);
    // Runs what is posted to the event loop now.
    static void runPosted();
    void clearRecords();
    // The log's texts at `level` since the last clearRecords.
    std::vector<std::string> logged(spdlog::level::level_enum level) const;

    qint64 nowMs = kNowSeconds * 1000;
    std::unique_ptr<ModelProvider> registry;
    std::unique_ptr<BusRecorder> bus;
    // Made afresh by clearRecords.
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
};
