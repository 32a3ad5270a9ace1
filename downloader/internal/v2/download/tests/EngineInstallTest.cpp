// The engine put together: a first install of the local server's content through the download
// command with the program's steps, from the service request to the installed record.
#include "Cmd.h"
#include "EngineSteps.h"
#include "LocalService.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace fetchrelay::download {
namespace {

// Relative path to content digest ("dir" for a folder) of every entry below `root`, but the
// storage folder.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(root).relativeFilePath(file);
        if (name == ".dlstorage" || name.startsWith(".dlstorage/"))
            continue;
        if (it.fileInfo().isDir()) {
            tree[name] = "dir";
            continue;
        }
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        tree[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return tree;
}

// The place of a state in the order of a run's phases: 1 (the state before the run: another
// version installed), 2, 3, 4, 5, 11, 8.
int phaseRank(int state)
{
    const std::vector<int> order{1, 2, 3, 4, 5, 11, 8};
    return int(std::find(order.begin(), order.end(), state) - order.begin());
}

class EngineInstallTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        ASSERT_TRUE(startLocalService(server));
        content = server.generateContent(QStringLiteral("update"));
        game = path("game");
        fm = common::NewFileManager(31, game.toStdString(), 2);
        ASSERT_TRUE(fm);
    }

    // One process's run from `origin` to `target`, until it ends.
    void download(const std::string &origin, const std::string &target)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            codes.clear();
            events.clear();
        }
        CmdInit init;
        init.gameId = 31;
        init.contentId = 31;
        init.path = game.toStdString();
        init.originVersion = origin;
        init.targetVersion = target;
        Cmd cmd(init, *fm, engineSteps(init), Clock::real(), [](int) {});
        cmd.InitCallback(recordStates());
        cmd.Download(Context::background());
        ASSERT_TRUE(waitForState(8));
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end(), [](int a, int b) {
            return phaseRank(a) < phaseRank(b);
        })) << ::testing::PrintToString(codes);
        EXPECT_EQ(codes.back(), 8);
    }

    void expectInstalled(const QString &version)
    {
        EXPECT_EQ(treeOf(game), treeOf(content.tree(31, version)));
        EXPECT_FALSE(QDir(QString::fromStdString(fm->downloadStagePath)).exists());
        EXPECT_FALSE(QDir(QString::fromStdString(fm->downloadChunkPath)).exists());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(fm->GetPatchPath())));
        EngineSettings settings;
        const AppStateRecord record
            = AppState::InitOrOpenAppState(settings, fm->DownloadingPath, 31)->record();
        ASSERT_EQ(record.installed_contents.count("31"), 1u);
        EXPECT_EQ(record.installed_contents.at("31").Version, version.toStdString());
        EXPECT_TRUE(record.staged_contents.empty());
        EXPECT_EQ(record.StateFlag, 8);
    }

    StateCallback recordStates()
    {
        return [this](int code, const std::string &) {
            std::lock_guard<std::mutex> lock(mutex);
            (code < 1000 ? codes : events).push_back(code);
            changed.notify_all();
        };
    }
    bool waitForState(int code)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(codes.begin(), codes.end(), code) != codes.end();
        });
    }

    DevServer server;
    DevServer::Content content;
    QString game;
    std::shared_ptr<common::FileManager> fm;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> codes;
    std::vector<int> events;
};

TEST_F(EngineInstallTest, AFirstInstallBuildsTheGeneratedTreeAndRecordsItInstalled)
{
    download("", "A");
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2005, 2006}));
    expectInstalled(QStringLiteral("A"));
}

TEST_F(EngineInstallTest, AnUpdateFetchesTheChangedChunksAndBuildsTheNewVersion)
{
    download("", "A");
    download("local", "B");
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006}));
    expectInstalled(QStringLiteral("B"));
}

} // namespace
} // namespace fetchrelay::download
