// Shared pieces of the model tests: a fresh settings store, and a registry whose game library and
// T559 models can be prepared by the test.
#pragma once

#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "T559Model.h"

#include "EnvironmentOverride.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QSettings>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

// A game library whose records the test prepares.
class FakeMyGames : public MyGamesModel
{
public:
    bool supportMultiPkg(int gameId) const override;
    std::vector<MultiPkgInfo> getMultiPkgInfo(int gameId) const override;
    bool getAppType(int gameId) const override;
    QString getPatchMd5FilePath(int gameId) const override;

    void setPackages(int gameId, bool multiPkgSupport, std::vector<MultiPkgInfo> packages);
    void setEmulatorGame(int gameId);
    void setPatchMd5FilePath(int gameId, const QString &path);

private:
    mutable std::mutex m_mutex;
    std::map<int, bool> m_support;
    std::map<int, std::vector<MultiPkgInfo>> m_packages;
    std::map<int, bool> m_emulator;
    std::map<int, QString> m_patchPaths;
};

// The T559 title's model with a prepared download id and level; counts the download-id calls.
class FakeT559 : public T559Model
{
public:
    int GetGameDownloadGameId() override;
    int GetRecommendLevel(bool force) override;

    std::atomic<int> downloadIdCalls{0};
    std::atomic<int> downloadId{69};
    std::atomic<int> level{1};
};

MultiPkgInfo package(const std::string &index, bool recommended = false);

// Every test starts with an empty store and a machine root in its sandbox and a registry of its
// own.
class ModelTest : public SandboxTest
{
protected:
    ModelTest();
    ~ModelTest() override;

    std::shared_ptr<RepositoryModel> repository() const;
    // A new registry, as after a restart of the client; resetStore also empties the store.
    void restart();
    void resetStore();
    // The store file.
    QString storeFile() const;
    // The store as a program that just started would read it from disk.
    std::unique_ptr<QSettings> freshSettings() const;
    QByteArray storeBytes() const;

    // Ids 3 and 33 are the prepared fakes unless a test asks for the real models.
    bool realT559 = false;
    std::shared_ptr<FakeMyGames> games = std::make_shared<FakeMyGames>();
    std::shared_ptr<FakeT559> t559 = std::make_shared<FakeT559>();
    ModelSources sources;
    std::unique_ptr<ModelProvider> registry;

private:
    const EnvironmentOverride m_machineRoot{"ZORVA_MACHINE_ROOT", path(QStringLiteral("machine"))};
};
