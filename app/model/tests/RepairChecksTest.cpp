#include "RepairModel.h"

#include "LogCapture.h"
#include "ModelTestSupport.h"
#include "RepositoryModel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCheckedGame = 102;

class RepairChecksTest : public ModelTest
{
protected:
    void SetUp() override
    {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        repository()->setInstallPath(kCheckedGame, path(QStringLiteral("game")));
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
        repair->init();
    }
    void TearDown() override
    {
        repair->uninit();
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    }

    static QByteArray md5(const QByteArray &content)
    {
        return QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    }
    // protected.json with `mode` and (path, md5, size) entries.
    void writeProtected(int mode, const QByteArray &entries)
    {
        const QString folder = RepairModel::repairFolder(kCheckedGame);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/protected.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"protection_files_validate_mode\":" + QByteArray::number(mode)
                   + ",\"files\":[" + entries + "]}");
    }
    static QByteArray entry(const char *path, const QByteArray &md5, qint64 size)
    {
        return "{\"path\":\"" + QByteArray(path) + "\",\"md5\":\"" + md5
               + "\",\"size\":" + QByteArray::number(size) + "}";
    }
    // Runs the protected-file check and gives its result (nothing when it did not end).
    std::optional<bool> check()
    {
        std::optional<bool> sound;
        QObject receiver; // the pool's signal arrives queued on this thread
        QObject::connect(repair.get(), &RepairModel::sigCheckValidatyDone, &receiver,
                         [&sound](int, bool result) { sound = result; });
        repair->checkGame(kCheckedGame);
        waitUntil([&sound] { return sound.has_value(); });
        return sound;
    }
    static void waitUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer guard(30000); // only against a hang
        while (!done() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static std::vector<std::string> pendingPaths()
    {
        std::vector<std::string> paths;
        for (const DownloadFileEntry &e : RepairModel::pendingRepairFiles(kCheckedGame))
            paths.push_back(e.path);
        return paths;
    }

    std::shared_ptr<RepairModel> repair;
    QByteArray m_savedDataHome;
};

TEST_F(RepairChecksTest, ComparesByTheListsModeAndListsTheBadEntries)
{
    writeFile(QStringLiteral("game/good"), "good");
    writeFile(QStringLiteral("game/bad"), "damaged");
    const QByteArray entries = entry("good", md5("good").toUpper(), 4) + ","
                               + entry("bad", md5("sound!!"), 7) + "," + entry("missing", "", 1);
    const struct
    {
        int mode;
        bool sound;
        std::vector<std::string> bad;
    } cases[] = {
        {1, false, {"bad", "missing"}},
        {2, false, {"missing"}}, // same size, other content: sound
        {3, false, {"missing"}}, // compares nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        writeProtected(c.mode, entries);
        EXPECT_EQ(check(), std::optional<bool>(c.sound));
        EXPECT_EQ(pendingPaths(), c.bad);
    }
    writeProtected(1, entry("good", md5("good"), 4));
    EXPECT_EQ(check(), std::optional<bool>(true));
    EXPECT_TRUE(pendingPaths().empty());
}

TEST_F(RepairChecksTest, AServerPathOutsideTheGameIsNeverCheckedNorListed)
{
    writeFile(QStringLiteral("outside/secret"), "secret");
    writeFile(QStringLiteral("game/keep"), "keep");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("game/dir"))));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("outside/secret")), path(QStringLiteral("game/lnk"))));
    LogCapture log;
    // Read, each would fail its MD5 and be listed.
    writeProtected(1, entry("../outside/secret", md5("other"), 6) + ","
                          + entry("dir/secret", md5("other"), 6) + ","
                          + entry("lnk", md5("other"), 6) + "," + entry("/keep", md5("keep"), 4));
    EXPECT_EQ(check(), std::optional<bool>(true));
    EXPECT_TRUE(pendingPaths().empty());
    EXPECT_EQ(log.count("server path escapes install dir, skip: "), 3) << log.text();
}

TEST_F(RepairChecksTest, AVerificationIsRefusedWhileAProtectedCheckRuns)
{
    // The check blocks in opening the pipe until the test opens its other end.
    const QByteArray pipe = QFile::encodeName(path(QStringLiteral("game/pipe")));
    QDir().mkpath(path(QStringLiteral("game")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    writeProtected(1, entry("pipe", md5(""), 0));
    std::optional<bool> sound;
    bool verifyStarted = false;
    QObject receiver;
    QObject::connect(repair.get(), &RepairModel::sigCheckValidatyDone, &receiver,
                     [&sound](int, bool result) { sound = result; });
    QObject::connect(repair.get(), &RepairModel::sigVerifyStart, &receiver,
                     [&verifyStarted] { verifyStarted = true; });
    LogCapture log;

    repair->checkGame(kCheckedGame);
    repair->verifyGame(kCheckedGame);
    repair->checkGame(kCheckedGame);
    EXPECT_EQ(log.count("[RepairModel][102] being verifying already."), 2) << log.text();

    int writer = -1;
    waitUntil([&] {
        writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK); // ENXIO until the check reads
        return writer >= 0;
    });
    ASSERT_GE(writer, 0);
    ::close(writer);
    waitUntil([&sound] { return sound.has_value(); });
    EXPECT_EQ(sound, std::optional<bool>(true)) << "an empty pipe reads as the empty file";
    EXPECT_FALSE(verifyStarted);
}

TEST_F(RepairChecksTest, VerificationProgressTicksOnTheClockOverTenMinutes)
{
    qint64 now = 1000;
    repair->setClock([&now] { return now; });
    std::vector<int> progress;
    std::optional<bool> isNeed;
    QObject receiver; // the pool's signals arrive queued on this thread
    QObject::connect(repair.get(), &RepairModel::sigProgress, &receiver,
                     [&progress](int, int percent) { progress.push_back(percent); });
    QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                     [&isNeed](int, int, bool need) { isNeed = need; });
    repair->verifyGame(kCheckedGame);
    waitUntil([&isNeed] { return isNeed.has_value(); });
    ASSERT_EQ(isNeed, std::optional<bool>(false)) << "no cached info: nothing to repair";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    progress.clear();

    const struct
    {
        qint64 elapsed;
        int percent;
    } ticks[] = {{2000, 0}, {4000, 0}, {6000, 1}, {300000, 50}, {600000, 100}, {602000, 99}};
    for (const auto &tick : ticks) {
        SCOPED_TRACE(tick.elapsed);
        now = 1000 + tick.elapsed;
        repair->onRepairTimeout(kCheckedGame);
        EXPECT_EQ(progress, std::vector<int>{tick.percent});
        progress.clear();
    }
}

} // namespace
