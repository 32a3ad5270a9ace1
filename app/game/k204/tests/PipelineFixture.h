// The K204 workers' ground: the local platform server with the generated title, edition 0's
// configuration loaded from it, a download folder of the test's own, the free space that the
// workers see, and the workers' messages.
#pragma once

#include "DevServer.h"
#include "DiskLayer.h"
#include "EditionLists.h"
#include "LauncherConfig.h"
#include "ServiceSettings.h"
#include "TestFiles.h"
#include "utils/PipelineTiming.h"
#include "worker/DlTaskList.h"
#include "worker/DownloadTurn.h"
#include "worker/PackageFiles.h"
#include "worker/WorkDlPrepare.h"
#include "worker/WorkerBase.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The real disk layer, with the free bytes that the test chooses.
class FreeSpaceLayer : public platform::LinuxDiskLayer
{
public:
    explicit FreeSpaceLayer(qint64 available)
        : m_available(available)
    {}
    bool diskSpace(const QString &, qint64 *total, qint64 *available) const override
    {
        *total = m_available;
        *available = m_available;
        return true;
    }

private:
    qint64 m_available;
};

class PipelineFixture : public ::testing::Test
{
protected:
    static constexpr qint64 kPlenty = qint64(1) << 50;
    static constexpr qint64 kBlock = DlTaskList::kBlockSize;

    void SetUp() override { load(fullPack); }
    void TearDown() override
    {
        platform::DiskLayer::setInstance(nullptr);
        // A job that the library's reset ended without its end report gives the library back.
        DownloadTurn::instance().release(DownloadTurn::instance().holder());
    }

    // Serves the generated title and loads edition 0's list, with the first package set only or
    // every package.
    void load(bool fullPack)
    {
        // The edition's configuration is the process's: each case starts without the records
        // that an earlier case of the same process left, as in a home of its own (a forced
        // reinstall asked for would clear them again at the list's load).
        edition = LauncherConfig::instance();
        edition->requestForcePatch(false);
        edition->settings().clear(EditionSettings::Config);
        edition->settings().clear(EditionSettings::Download);
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("k204")}))
            << server.errorString().toStdString();
        ServiceSettings::setValue(QStringLiteral("service/caFile"), server.caFile());
        ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"),
                                  server.httpsUrl(QStringLiteral("/k204")));
        ServiceSettings::setValue(QStringLiteral("service/k204/packageBaseUrl"),
                                  server.httpsUrl(QStringLiteral("/k204/packages")));
        ServiceSettings::setValue(QStringLiteral("service/k204/reportEndpoint"),
                                  server.httpsUrl(QStringLiteral("/k204/report")));
        const QJsonObject generated
            = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.generate")},
                              {QStringLiteral("cache"), QStringLiteral(ZG_K204_CACHE)},
                              {QStringLiteral("program"), QStringLiteral(ZG_BUSPEER_PATH)}});
        ASSERT_TRUE(generated.value(QStringLiteral("ok")).toBool());
        content = generated.value(QStringLiteral("folder")).toString();
        edition->settings().setValue(EditionSettings::Config, QStringLiteral("full_pack"),
                                     fullPack ? 1 : 0);
        ASSERT_TRUE(loadEditionLists(*edition));
        // After the list's fetch, which has the designed period to answer.
        fastPeriods = std::make_unique<ScopedPipelinePeriodScale>(0.001);
        ASSERT_TRUE(downloads.isValid());
        edition->setDownLoadPath(downloads.path());
        version = edition->getGameVersion(true);
        setFreeSpace(kPlenty);
    }

    // Runs a preparation to its last message.
    std::vector<WorkerMessage> prepare()
    {
        WorkDlPrepare worker(0);
        worker.start();
        return messagesUntil(worker, [](const WorkerMessage &m) {
            return m.code != WorkerCode::PrepareProgress && m.code != WorkerCode::StartInstallSync;
        });
    }

    void setFreeSpace(qint64 bytes)
    {
        platform::DiskLayer::setInstance(std::make_shared<FreeSpaceLayer>(bytes));
    }

    qint64 size(int piece) const { return qint64(edition->getGameSizeList().at(piece).toDouble()); }

    // The bytes of package `piece` as the server has them.
    QByteArray package(int piece) const
    {
        const QString name
            = piece == 0 ? QStringLiteral("vorm_%1_0_%2.7z").arg(version, edition->getChannelName())
                         : QStringLiteral("vorm_%1_%2.7z").arg(version).arg(piece);
        QFile file(content + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QString packagePath(int piece, bool complete) const
    {
        return PackageFiles::path(downloads.path(), version, piece, complete);
    }

    QVariant record(const QString &key) const
    {
        return edition->settings().value(EditionSettings::Download, key);
    }
    void setRecord(const QString &key, const QVariant &value)
    {
        edition->settings().setValue(EditionSettings::Download, key, value);
    }

    // The worker's messages up to and including the first that `last` accepts.
    static std::vector<WorkerMessage>
    messagesUntil(WorkerBase &worker, const std::function<bool(const WorkerMessage &)> &last)
    {
        std::vector<WorkerMessage> messages;
        QElapsedTimer bound; // a hang fails the test instead of blocking the run
        bound.start();
        while (bound.elapsed() < 120000) {
            WorkerMessage message;
            if (!worker.takeMessage(message)) {
                QThread::yieldCurrentThread();
                continue;
            }
            messages.push_back(message);
            if (last(message))
                return messages;
        }
        ADD_FAILURE() << "the worker's last message never came";
        return messages;
    }

    // Waits until `done` holds, for what a worker shows only in the records.
    static void waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer bound;
        bound.start();
        while (!done()) {
            if (bound.elapsed() > 120000) {
                ADD_FAILURE() << "the awaited state never came";
                return;
            }
            QThread::yieldCurrentThread();
        }
    }

    static std::vector<WorkerMessage> messagesUntilCode(WorkerBase &worker, int code)
    {
        return messagesUntil(worker, [code](const WorkerMessage &m) { return m.code == code; });
    }

    static std::vector<int> codes(const std::vector<WorkerMessage> &messages)
    {
        std::vector<int> result;
        for (const WorkerMessage &m : messages)
            result.push_back(m.code);
        return result;
    }

    static bool has(const std::vector<WorkerMessage> &messages, int code)
    {
        return std::any_of(messages.begin(), messages.end(),
                           [code](const WorkerMessage &m) { return m.code == code; });
    }

    bool fullPack = false; // set by a test's constructor
    std::unique_ptr<ScopedPipelinePeriodScale> fastPeriods;
    DevServer server;
    QString content;
    QTemporaryDir downloads;
    LauncherConfig *edition = nullptr;
    QString version;
};
