// The repair model's download-info request against the local platform server.
#include "RepairModel.h"

#include "LibraryTest.h"
#include "UserSessionModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kDownloadAppPath = "/app/v1/file_distribution/download_app";

class RepairServerTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
    }

    // Runs the request and gives its answer (nothing when it did not call back).
    std::optional<std::pair<ModelResult, Repair::GameInfo::Res>> request(int gameId)
    {
        std::optional<std::pair<ModelResult, Repair::GameInfo::Res>> answer;
        RepairRequest r;
        r.gameId = gameId;
        repair->requestRepairDownloadInfo(r, [&](ModelResult result, Repair::GameInfo::Res info) {
            answer.emplace(std::move(result), std::move(info));
        });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }
    QString askedId(int index)
    {
        const auto requests = server.requestsTo(kDownloadAppPath);
        return index < requests.size()
                   ? QUrlQuery(QString::fromUtf8(requests[index].query)).queryItemValue("app_id")
                   : QString();
    }

    // Game 5's download info lists `files` (JSON), one of them the pipe "game/pipe", which a
    // verification blocks on until the test closes the pipe's writing end; the pipe's path.
    QByteArray installWithPipe(const char *files)
    {
        repository->setInstallPath(5, path(QStringLiteral("game")));
        QDir().mkpath(path(QStringLiteral("game")));
        const QByteArray pipe = QFile::encodeName(path(QStringLiteral("game/pipe")));
        EXPECT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        server.script("GET", kDownloadAppPath,
                      apiReply(200, QStringLiteral(R"({"main_content":{"files":%1}})")
                                        .arg(QLatin1String(files))
                                        .toUtf8()));
        EXPECT_TRUE(request(5).has_value());
        return pipe;
    }
    // The pipe's writing end, once the verification task has opened it for reading; -1 after
    // the wait's deadline.
    int writerOnceRead(const QByteArray &pipe)
    {
        int writer = -1;
        waitUntil([&] {
            writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK); // ENXIO until the task reads
            return writer >= 0;
        });
        return writer;
    }

    std::shared_ptr<RepairModel> repair;
};

// The paths of a repair list, in order.
std::vector<std::string> paths(const std::vector<DownloadFileEntry> &entries)
{
    std::vector<std::string> p;
    for (const DownloadFileEntry &e : entries)
        p.push_back(e.path);
    return p;
}

} // namespace

TEST_F(RepairServerTest, AsksUnderTheDownloadIdAndKeepsTheInfoUnderTheGame)
{
    const struct
    {
        int gameId;
        const char *asked;
    } cases[] = {{49, "51"}, {37, "70"}, {5, "5"}};
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-t559-hzcs"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].gameId);
        server.script("GET", kDownloadAppPath,
                      apiReply(200, R"({"after_repair_clean_paths":[{"path":"cache"}]})"));
        const auto answer = request(cases[i].gameId);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->first.ok);
        EXPECT_EQ(answer->first.code, 200);
        EXPECT_EQ(askedId(int(i)), cases[i].asked);
        ASSERT_EQ(repair->downloadInfo(cases[i].gameId).after_repair_clean_paths.size(), 1u);
    }
}

TEST_F(RepairServerTest, AFailedReplyKeepsTheInfoAndAnEndingCodeEndsTheSession)
{
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"after_repair_clean_paths":[{"path":"cache"}]})"));
    ASSERT_TRUE(request(5).has_value());

    server.script("GET", kDownloadAppPath, apiReply(500));
    auto answer = request(5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first.ok && answer->first.code == 200);
    EXPECT_TRUE(answer->second.after_repair_clean_paths.empty());
    EXPECT_EQ(repair->downloadInfo(5).after_repair_clean_paths.size(), 1u);

    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_TRUE(session);
    QSignalSpy kicked(session.get(), &UserSessionModel::sigUserKickedLogin);
    server.script("GET", kDownloadAppPath, apiReply(2005));
    answer = request(5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first.code, 2005);
    EXPECT_EQ(kicked.count(), 1);
    EXPECT_EQ(repair->downloadInfo(5).after_repair_clean_paths.size(), 1u);
}

TEST_F(RepairServerTest, AGameWithoutADownloadIdSendsNothingAndNeverCallsBack)
{
    bool called = false;
    RepairRequest r;
    r.gameId = 0;
    repair->requestRepairDownloadInfo(r,
                                      [&](ModelResult, Repair::GameInfo::Res) { called = true; });
    // A later request's answer shows that the first one would have been answered by now.
    server.script("GET", kDownloadAppPath, apiReply(200, "{}"));
    ASSERT_TRUE(request(5).has_value());
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requestsTo(kDownloadAppPath).size(), 1);
}

TEST_F(RepairServerTest, TheCrashCheckListsTheServerEntriesOfTheReportedBadFiles)
{
    const QByteArray sound = QCryptographicHash::hash("sound", QCryptographicHash::Md5).toHex();
    repository->setInstallPath(5, path(QStringLiteral("game")));
    writeFile(QStringLiteral("game/b"), "damaged");
    writeFile(QStringLiteral("game/c"), "sound");
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"main_content":{"files":[{"path":"a","md5":")" + sound
                                    + R"(","url":"u/a"},{"path":"b","md5":")" + sound
                                    + R"("},{"path":"c","md5":")" + sound.toUpper() + R"("}]}})"));
    ASSERT_TRUE(request(5).has_value());
    // The game's report cannot turn the comparison off: modes 3, 0 and unknown ones compare by
    // MD5. "a" is missing and named twice; "x" is not the server's.
    for (const char *mode : {"3", "0", "9"}) {
        SCOPED_TRACE(mode);
        repair->writeCrashRepairFiles(
            5, R"({"protection_files_validate_mode":)" + QString(mode)
                   + R"(,"files":[{"path":"a"},{"path":"b"},{"path":"c"},{"path":"x"},{"path":"a"}]})");

        std::optional<bool> allSound;
        QObject receiver; // the pool's signal arrives queued on this thread
        QObject::connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyDone, &receiver,
                         [&allSound](int, bool result) { allSound = result; });
        repair->crashCheck(5);
        ASSERT_TRUE(waitUntil([&] { return allSound.has_value(); }));
        EXPECT_FALSE(*allSound);
        std::vector<std::string> bad;
        for (const DownloadFileEntry &e : RepairModel::crashRepairFiles(5))
            bad.push_back(e.path + ":" + e.url);
        EXPECT_EQ(bad, (std::vector<std::string>{"a:u/a", "b:", "a:u/a"}));
    }
}

TEST_F(RepairServerTest, TheVerificationListsTheBadMainContentFiles)
{
    const auto md5 = [](const QByteArray &content) {
        return QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    };
    repository->setInstallPath(5, path(QStringLiteral("game")));
    writeFile(QStringLiteral("game/good"), "good");
    writeFile(QStringLiteral("game/bad"), "damaged");
    writeFile(QStringLiteral("outside"), "damaged");
    const auto verify = [&](const QByteArray &files) {
        server.script("GET", kDownloadAppPath,
                      apiReply(200, R"({"main_content":{"files":[)" + files + "]}}"));
        EXPECT_TRUE(request(5).has_value());
        std::vector<int> progress;
        std::optional<bool> isNeed;
        QObject receiver; // the pool's signals arrive queued on this thread
        QObject::connect(repair.get(), &RepairModel::sigProgress, &receiver,
                         [&progress](int, int percent) { progress.push_back(percent); });
        QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                         [&isNeed](int, int, bool need) { isNeed = need; });
        repair->verifyGame(5);
        EXPECT_TRUE(waitUntil([&] { return isNeed.has_value(); }));
        EXPECT_EQ(progress.empty() ? -1 : progress.back(), 100);
        return isNeed;
    };

    EXPECT_EQ(verify(R"({"path":"good","md5":")" + md5("good") + R"("},)"
                     R"({"path":"bad","md5":")" + md5("sound") + R"("},)"
                     R"({"path":"skipped","op":3},{"path":"missing"},)"
                     R"({"path":"../outside","md5":")" + md5("sound") + R"("})"),
              std::optional<bool>(true));
    const std::vector<std::string> bad{"bad", "missing"};
    EXPECT_EQ(paths(RepairModel::pendingRepairFiles(5)), bad);

    // Nothing bad leaves the lists as they were.
    EXPECT_EQ(verify(R"({"path":"good","md5":")" + md5("good") + R"("})"),
              std::optional<bool>(false));
    EXPECT_EQ(paths(RepairModel::pendingRepairFiles(5)), bad);
}

TEST_F(RepairServerTest, SignOutEndsAVerificationWithoutAResult)
{
    writeFile(QStringLiteral("game/next"), "next");
    const QByteArray pipe = installWithPipe(R"([{"path":"pipe"},{"path":"next"}])");
    bool done = false;
    QObject receiver;
    QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                     [&done] { done = true; });
    LogCapture log;
    // The list is the process's: what an earlier verification of game 5 left stays as it was.
    const std::vector<std::string> before = paths(RepairModel::pendingRepairFiles(5));

    repair->verifyGame(5);
    const int writer = writerOnceRead(pipe);
    ASSERT_GE(writer, 0);
    // The task now waits for data, past its registration check of the first file.
    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_TRUE(session);
    emit session->sigUserDidLogout();
    ::close(writer);
    ASSERT_TRUE(waitUntil([&] { return log.contains("m_gameverifier not exist game=5"); }));
    // A later check's result shows that the stopped one would have been announced by now.
    std::optional<bool> sound;
    QObject::connect(repair.get(), &RepairModel::sigCheckValidatyDone, &receiver,
                     [&sound](int, bool result) { sound = result; });
    repair->checkGame(5);
    ASSERT_TRUE(waitUntil([&] { return sound.has_value(); }));
    EXPECT_FALSE(done);
    EXPECT_EQ(paths(RepairModel::pendingRepairFiles(5)), before);
}

TEST_F(RepairServerTest, UninitWaitsForARunningVerification)
{
    const QByteArray pipe = installWithPipe(R"([{"path":"pipe","md5":"00"}])");
    bool done = false;
    QObject receiver;
    QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                     [&done] { done = true; });
    LogCapture log;
    // The list is the process's: what an earlier verification of game 5 left stays as it was.
    const std::vector<std::string> before = paths(RepairModel::pendingRepairFiles(5));

    repair->verifyGame(5);
    const int writer = writerOnceRead(pipe);
    ASSERT_GE(writer, 0);
    // When uninit returns, the task has hashed the pipe: its mismatch is logged.
    auto uninit = std::async(std::launch::async, [&] {
        repair->uninit();
        return log.contains("real md5");
    });
    EXPECT_TRUE(waitUntil([] { return !RepairModel::isActive(); }));
    ::close(writer);
    EXPECT_TRUE(uninit.get()) << log.text();
    QCoreApplication::processEvents();
    EXPECT_FALSE(done) << "a stopped verification has no result";
}
