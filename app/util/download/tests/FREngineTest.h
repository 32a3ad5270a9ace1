// The downloader-program engine against a stand-in program, the models and the local platform
// server: a fresh server, store, registry and program folder per test.
#pragma once

#include "DevServer.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Sandbox.h"

#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class FRDownloader;

// What one start of the stand-in recorded.
struct StandInStart
{
    qint64 pid = 0;
    QString workingDirectory;
    QString token; // "<unset>" when its environment had none
    QStringList arguments;
};

class FREngineTest : public SandboxTest
{
protected:
    static constexpr int kGameId = 12;
    static constexpr int kContentId = 120;
    static constexpr char kRelayToken[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

    void SetUp() override;
    void TearDown() override;

    // Lets the event loop run until `done` holds (false after 30 s: only against a hang).
    static bool waitUntil(const std::function<bool()> &done);

    // Sets up an engine for the test's game, version and DLC lists, and starts watching it.
    void prepare(FRDownloader &engine);
    // The stand-in's starts so far, oldest first; waits until there are `count`.
    QList<StandInStart> starts(int count);
    int startCount() const;
    // A reply of the program for the test's content id.
    void reply(int type, const QString &data = QString());
    // The commands sent for the test's content id, as [command, data].
    QList<QPair<int, QString>> commands() const;
    // The usage events named `name` that reached the analytics service, once every event
    // raised before the call has arrived.
    std::vector<nlohmann::json> events(const std::string &name);
    // The failure reports that reached the platform service; waits until there are `count`.
    std::vector<nlohmann::json> reports(std::size_t count);

    QString programFolder() const { return path(QStringLiteral("programs")); }
    QString downloadFolder() const { return path(QStringLiteral("game")); }
    QString keyFolder() const { return downloadFolder() + QStringLiteral("/.dlstorage/seckeys"); }
    QStringList keyFiles() const;

    DevServer server;
    std::unique_ptr<ModelProvider> registry;
    std::shared_ptr<MiscModel> misc;
    std::shared_ptr<RepositoryModel> repo;
    std::unique_ptr<QSignalSpy> requests;
    // The platform API's host, when a fixture wants another than the server's own.
    QString apiHost;
};
