// The T559 title's adapter against the local platform server: its launcher configuration, patch
// information and roll-out configuration.
#include "T559Model.h"

#include "ServerModelTest.h"

#include "RepositoryModel.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QByteArray kLauncherConfigPath = "/pl/t559_launcher_config.txt";
const QByteArray kPatchInfoPath = "/titles/t559_patch_info.json";
const QByteArray kGreyPath = "/titles/t559_grey_control.json";

DevServer::Reply reply(int status, const QByteArray &body, const QString &hold = {})
{
    DevServer::Reply answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    answer.hold = hold;
    return answer;
}

class T559ServerTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        settings::SettingsStore().setValue("setting/channel/channel", "mkt-t559-neice");
        repository = ModelProvider::getModel<RepositoryModel>();
        t559 = ModelProvider::getModel<T559Model>();
        ASSERT_TRUE(waitUntil([&] { return log.contains("[t559] fetchLauncherConfig"); }));
        server.clear();

        folder = path("games/t559");
        repository->setInstallPath(37, folder);
        repository->setPkgIndex(37, "pkg");
        write("deploy/config/config",
              "<config><launcher_check>" + server.httpsUrl(kGreyPath).toUtf8()
                  + "</launcher_check><patch_url>" + server.httpsUrl(kPatchInfoPath).toUtf8()
                  + "</patch_url></config>");
    }

    void write(const QString &relative, const QByteArray &content)
    {
        const QString file = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    // Runs `start` and waits until the log gains a line holding `fragment`.
    bool runUntilLogged(const std::function<void()> &start, const std::string &fragment)
    {
        const int before = log.count(fragment);
        start();
        return waitUntil([&] { return log.count(fragment) > before; });
    }

    LogCapture log;
    std::shared_ptr<RepositoryModel> repository;
    std::shared_ptr<T559Model> t559;
    QString folder;
};

} // namespace

TEST_F(T559ServerTest, OnlyACompleteLauncherConfigurationAppliesAndALaterFailureKeepsIt)
{
    const QStringList defaultCore{"pkg", "pkg_east", "pkg_west", "pkg_south", "pkg_north"};
    const QByteArray complete = R"({"fenbao":{"core":["a","b"],"extend":["x"],"names":{"a":"A"}}})";
    struct Case
    {
        const char *name;
        DevServer::Reply answer;
        std::string logged;
        QStringList core;
    } cases[] = {
        {"extend empty", reply(200, R"({"fenbao":{"core":["a"],"extend":[],"names":{"a":"A"}}})"),
         "incomplete data", defaultCore},
        {"no fenbao", reply(200, R"({"version":"1"})"), "fenbao section missing", defaultCore},
        {"not JSON", reply(200, "core=a"), "parse failed", defaultCore},
        {"status 500", reply(500, complete), "fetchLauncherConfig failed", defaultCore},
        {"complete", reply(200, complete), "fetchLauncherConfig success, core=2 extend=1 names=1",
         {"a", "b"}},
        {"failure after a complete one", reply(500, ""), "fetchLauncherConfig failed", {"a", "b"}},
        {"incomplete after a complete one", reply(200, R"({"fenbao":{"core":["c"]}})"),
         "incomplete data", {"a", "b"}},
    };
    const auto model = std::make_shared<T559Model>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", kLauncherConfigPath, c.answer);
        ASSERT_TRUE(runUntilLogged([&] { model->fetchLauncherConfig(); }, c.logged));
        EXPECT_EQ(model->getDownloadPackageKeys(), c.core);
    }
    EXPECT_EQ(model->getOptionalPackageKeys(), QStringList{"x"});
    EXPECT_EQ(model->getPackageNameTable(), (std::unordered_map<std::string, std::string>{{"a", "A"}}));
}

TEST_F(T559ServerTest, PatchCheckComparesTheServerMd5WithTheLocalCopy)
{
    write("LocalData/Patch/t559_patch_info.json", R"({"patchmd5":"m1"})");
    QSignalSpy forced(t559.get(), &T559Model::sigForcePatch);

    server.script("GET", kPatchInfoPath, reply(200, R"({"patchmd5":"m1"})"));
    ASSERT_TRUE(runUntilLogged([&] { t559->checkGamePatchInfo(37); }, "isNeedPatch: no need to patch -- pkg"));
    EXPECT_EQ(forced.count(), 0);

    server.script("GET", kPatchInfoPath, reply(200, R"({"patchmd5":"m2"})"));
    t559->checkGamePatchInfo(37);
    ASSERT_TRUE(waitUntil([&] { return forced.count() == 1; }));
    EXPECT_EQ(forced.takeFirst(), (QVariantList{37, "pkg"}));

    t559->checkGamePatchInfo(36);
    EXPECT_TRUE(server.requestsTo(kPatchInfoPath).size() == 2) << "only game 37 is checked";
}

TEST_F(T559ServerTest, FailedPatchInformationForcesNothing)
{
    write("LocalData/Patch/t559_patch_info.json", R"({"patchmd5":"m1"})");
    QSignalSpy forced(t559.get(), &T559Model::sigForcePatch);
    for (const DevServer::Reply &answer : {reply(500, R"({"patchmd5":""})"), reply(200, "not json")}) {
        SCOPED_TRACE(answer.status);
        server.script("GET", kPatchInfoPath, answer);
        ASSERT_TRUE(runUntilLogged([&] { t559->checkGamePatchInfo(37); }, "patch info of pkg not received"));
    }
    EXPECT_EQ(forced.count(), 0);
}

TEST_F(T559ServerTest, PatchReplyForAPackageSwitchedInFlightIsDropped)
{
    QSignalSpy forced(t559.get(), &T559Model::sigForcePatch);
    server.script("GET", kPatchInfoPath, reply(200, R"({"patchmd5":"m9"})", "switch"));
    t559->checkGamePatchInfo(37);
    ASSERT_TRUE(server.waitHeld("switch"));
    repository->setPkgIndex(37, "pkg_low");
    ASSERT_TRUE(runUntilLogged([&] { server.release("switch"); },
                               "checkGamePatchInfo: current pkg is pkg_low, last pkg is pkg, about to quit."));
    EXPECT_EQ(forced.count(), 0);
}

TEST_F(T559ServerTest, GreyConfigurationAppliesAndAFailedRequestKeepsTheFields)
{
    write("LocalData/pc_level.tag", "0\n");
    server.script("GET", kGreyPath, reply(200, R"({"use_grey":true,"grey":[100]})"));
    t559->updateGreyControl();
    ASSERT_TRUE(waitUntil([&] { return t559->IsGrey("pkg", false); }));

    server.script("GET", kGreyPath, reply(500, R"({"use_grey":false,"grey":[]})"));
    ASSERT_TRUE(runUntilLogged([&] { t559->updateGreyControl(); }, "grey control not received"));
    EXPECT_TRUE(t559->IsGrey("pkg", false));
    EXPECT_EQ(server.requestsTo(kGreyPath).size(), 2);
}
