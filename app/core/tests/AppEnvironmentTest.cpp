/*
 * Checks the addresses and ids that the environment table gives for live (0) and qa (1), and how a
 * data file is read, refused and replaced. Most cases use a table of made-up hosts together with
 * fake sources installed for the length of one case, and change the fakes between calls to see
 * what is read again and what is kept. The instance cases go through the process-wide table and
 * write the user's copy of the data file instead. Order matters in several places, since the page
 * host is built on first use and a CSV table that was found stays for the process.
 */
#include "AppEnvironmentImpl.h"

#include "EnvironmentSources.h"
#include "Installed.h"
#include "SystemInfo.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// What the models would answer; the R418 title (36) may have a patch checksum path.
class FakeSources : public EnvironmentSources
{
public:
    std::string debugWebViewDomain() override { return debugHost; }
    QString language() override { return QStringLiteral("zh_Hans"); }
    QString machineGuid() override { return guid; }
    std::string sessionToken() override { return token; }
    // Answers for one id only, so a getter that asks with another id gets an empty path and falls
    // back to its default file name, which the r418PatchListUrl checks would show.
    QString patchMd5FilePath(int gameId) override { return gameId == 36 ? patchPath : QString(); }

    // The cases write these fields directly between calls. Empty stands for "not set": no debug
    // host, no GUID, a cookie of just "sid=" and the default patch list.
    std::string debugHost;
    QString guid;
    std::string token;
    QString patchPath;
};

// Every role's live host is "<role>.live", its qa host "<role>.qa".
QJsonObject dataFileWithHosts()
{
    // The role's name is part of its host, so a getter that reads the wrong role shows up in the
    // address: "webApi" gives "webApi.live" and "webApi.qa".
    QJsonObject roles;
    for (const char *role :
         {"webApi", "webPages", "websocket", "feedback", "analytics", "analyticsAppKey",
          "analyticsProject", "passport", "accountSecurity", "fileUpload", "kidsProtection",
          "passwordRecovery", "driftwingHistory", "publicWebSite",
          "partnerShop", "k204Update", "r418Update", "p731Update", "t559Update",
          "tarnfellSite", "gameAgreement"}) {
        roles.insert(role,
                     QJsonObject{{"live", QString(role) + ".live"}, {"qa", QString(role) + ".qa"}});
    }
    // This role holds file names instead of hosts and has no live and qa pair, so both
    // environments expect the same names: "/pl/info.txt" on t559Update.live and on t559Update.qa.
    roles.insert("t559LauncherFiles", QJsonObject{{"info", "info.txt"}, {"config", "config.txt"}});
    return QJsonObject{{"environments", roles}};
}

EnvironmentTable tableWithHosts()
{
    QString error;
    // A gtest ASSERT cannot be used in a function that returns a value. A refused table is
    // therefore recorded as a failure with its error text, and value_or lets the case run on with
    // an empty table instead of reading an empty optional.
    const auto table = EnvironmentTable::fromDataFile(dataFileWithHosts(), &error);
    EXPECT_TRUE(table) << error.toStdString();
    return table.value_or(EnvironmentTable{});
}

class AppEnvironmentTest : public SandboxTest
{
protected:
    // The body runs after the members below are made, so the environment is constructed while
    // these sources are not yet installed. That works only as long as it asks for them at the
    // moment of use and not in its constructor.
    AppEnvironmentTest() { Installed<EnvironmentSources>::set(sources); }
    // The sources are process-wide. Left installed, they would answer in later cases too, among
    // them the one that expects a client without models.
    ~AppEnvironmentTest() override { Installed<EnvironmentSources>::set(nullptr); }

    std::shared_ptr<FakeSources> sources = std::make_shared<FakeSources>();
    // Built from the table alone, so no data file is involved. The folder is the sandbox path
    // where the CSV case puts its pages.csv.
    AppEnvironmentImpl environment{tableWithHosts(), path("config/ZorvaGames")};
};

} // namespace

TEST_F(AppEnvironmentTest, GettersOfBothEnvironments)
{
    using Getter = std::function<std::string(AppEnvironment &)>;
    // One getter with its expected result in each environment. The getter takes the base class, so
    // each call goes through the AppEnvironment interface. Rows ending in "%1" expect the
    // placeholder to come back unfilled.
    struct Row
    {
        const char *name;
        Getter get;
        std::string live;
        std::string qa;
    };
    // The page addresses keep the web host built in the live environment.
    const Row rows[] = {
        {"environmentName", [](auto &e) { return e.environmentName(); }, "live", "qa"},
        {"analyticsProject", [](auto &e) { return e.analyticsProject(); }, "analyticsProject.live",
         "analyticsProject.qa"},
        {"analyticsAppKey", [](auto &e) { return e.analyticsAppKey(); }, "analyticsAppKey.live",
         "analyticsAppKey.qa"},
        {"region", [](auto &e) { return e.region(); }, "US", "US"},
        {"locale", [](auto &e) { return e.locale(); }, "zh_Hans", "zh_Hans"},
        {"apiBaseUrl", [](auto &e) { return e.apiBaseUrl(); }, "https://webApi.live",
         "https://webApi.qa"},
        {"websocketUrl", [](auto &e) { return e.websocketUrl(); }, "wss://websocket.live",
         "wss://websocket.qa"},
        {"feedbackHost", [](auto &e) { return e.feedbackHost(); }, "feedback.live", "feedback.qa"},
        {"feedbackMainUrl", [](auto &e) { return e.feedbackMainUrl(); },
         "https://feedback.live/main", "https://feedback.qa/main"},
        {"feedbackListUrl", [](auto &e) { return e.feedbackListUrl(); },
         "https://feedback.live/list", "https://feedback.qa/list"},
        {"feedbackQaDetailUrl", [](auto &e) { return e.feedbackQaDetailUrl(5); },
         "https://feedback.live/qa_detail/689", "https://feedback.qa/qa_detail/713"},
        {"analyticsApiUrl", [](auto &e) { return e.analyticsApiUrl(); }, "https://analytics.live",
         "https://analytics.qa"},
        {"passportUrl", [](auto &e) { return e.passportUrl(); }, "https://passport.live",
         "https://passport.qa"},
        {"accountSecurityUrl", [](auto &e) { return e.accountSecurityUrl(); },
         "https://accountSecurity.live", "https://accountSecurity.qa"},
        {"filePickerUrl", [](auto &e) { return e.filePickerUrl(); },
         "https://fileUpload.live/zidorazavud/file/new/",
         "https://fileUpload.qa/zidorazavud/file/new/"},
        {"kidsProtectionUrl", [](auto &e) { return e.kidsProtectionUrl(); },
         "https://kidsProtection.live", "https://kidsProtection.qa"},
        {"passwordRecoveryUrl", [](auto &e) { return e.passwordRecoveryUrl(); },
         "https://passwordRecovery.live/account/password/recovery",
         "https://passwordRecovery.qa/account/password/recovery"},
        {"driftwingHistoryUrl", [](auto &e) { return e.driftwingHistoryUrl(); },
         "https://driftwingHistory.live/news/2010/6/3/5742_216686.html",
         "https://driftwingHistory.qa/news/2010/6/3/5742_216686.html"},
        {"publicWebSiteUrl", [](auto &e) { return e.publicWebSiteUrl(); },
         "https://publicWebSite.live", "https://publicWebSite.qa"},
        {"partnerShopUrl", [](auto &e) { return e.partnerShopUrl(); }, "https://partnerShop.live",
         "https://partnerShop.qa"},
        {"k204GpuConfigUrl", [](auto &e) { return e.k204GpuConfigUrl(); },
         "https://k204Update.live/win_gpu_cfg", "https://k204Update.qa/patch/win_gpu_cfg"},
        {"tarnfellSiteUrl", [](auto &e) { return e.tarnfellSiteUrl(); },
         "https://tarnfellSite.live", "https://tarnfellSite.qa"},
        {"gameAgreementUrl", [](auto &e) { return e.gameAgreementUrl(); },
         "https://gameAgreement.live", "https://gameAgreement.qa"},
        {"r418PatchListUrl", [](auto &e) { return e.r418PatchListUrl(); },
         "https://r418Update.live/pl/w61904_patchmd5_windows_normal.txt",
         "https://r418Update.qa/pl/w61904_patchmd5_windows_normal.txt"},
        {"p731PatchMd5Url", [](auto &e) { return e.p731PatchMd5Url(); },
         "https://p731Update.live/pl/p731_pc_public_patchmd5_win_high.txt",
         "https://p731Update.qa/pl/p731_pc_public_patchmd5_win_high.txt"},
        {"p731PatchListUrl", [](auto &e) { return e.p731PatchListUrl(); },
         "https://p731Update.live/pl/"
         "ZorvaGame_p731_pc_public_pathrun_pc_game_md5_engine_formal.txt",
         "https://p731Update.qa/pl/ZorvaGame_p731_pc_public_pathrun_pc_game_md5_engine_formal.txt"},
        {"t559LauncherInfoUrl", [](auto &e) { return e.t559LauncherInfoUrl(); },
         "https://t559Update.live/pl/info.txt", "https://t559Update.qa/pl/info.txt"},
        {"t559LauncherConfigUrl", [](auto &e) { return e.t559LauncherConfigUrl(); },
         "https://t559Update.live/pl/config.txt", "https://t559Update.qa/pl/config.txt"},
        {"webBaseUrl", [](auto &e) { return e.webBaseUrl(); }, "https://webPages.live",
         "https://webPages.live"},
        {"purchasePageUrl", [](auto &e) { return e.purchasePageUrl(); },
         "https://webPages.live/vsk/purchase", "https://webPages.live/vsk/purchase"},
        {"bindAccountPageUrl", [](auto &e) { return e.bindAccountPageUrl(); },
         "https://webPages.live/vsk/bindAccount", "https://webPages.live/vsk/bindAccount"},
        {"webLoginPageUrl", [](auto &e) { return e.webLoginPageUrl(); },
         "https://webPages.live/static/web/login?platform=client",
         "https://webPages.live/static/web/login?platform=client"},
        {"mediaPageUrl", [](auto &e) { return e.mediaPageUrl(); },
         "https://webPages.live/dark/#/media", "https://webPages.live/dark/#/media"},
        {"communityDiscussionUrl", [](auto &e) { return e.communityDiscussionUrl(5); },
         "https://webPages.live/community/discussion?appid=5",
         "https://webPages.live/community/discussion?appid=5"},
        {"communityDetailUrl", [](auto &e) { return e.communityDetailUrl(5, 7, "m1"); },
         "https://webPages.live/community/detail?appid=5&momentid=m1&sectionid=7",
         "https://webPages.live/community/detail?appid=5&momentid=m1&sectionid=7"},
        {"messageInteractiveUrl", [](auto &e) { return e.messageInteractiveUrl(); },
         "https://webPages.live/message/interactive", "https://webPages.live/message/interactive"},
        {"messageReviewUrl", [](auto &e) { return e.messageReviewUrl(); },
         "https://webPages.live/message/review", "https://webPages.live/message/review"},
        {"partnerPageUrl", [](auto &e) { return e.partnerPageUrl(); },
         "https://webPages.live/hybird/#/partner", "https://webPages.live/hybird/#/partner"},
        {"appGamePageUrl", [](auto &e) { return e.appGamePageUrl(); },
         "https://webPages.live/hybird/#/games/app-%1",
         "https://webPages.live/hybird/#/games/app-%1"},
        {"platformMessageUrl", [](auto &e) { return e.platformMessageUrl(); },
         "https://webPages.live/static/message/platform?id=%1",
         "https://webPages.live/static/message/platform?id=%1"},
        {"personPageUrl", [](auto &e) { return e.personPageUrl(); },
         "https://webPages.live/person?id=%1", "https://webPages.live/person?id=%1"},
        {"exchangeUrl", [](auto &e) { return e.exchangeUrl("a&b"); },
         "https://webPages.live/web/exchange?exchangeCode=a&b&redirectUrl=https://webPages.live/my/"
         "account",
         "https://webPages.live/web/exchange?exchangeCode=a&b&redirectUrl=https://webPages.live/my/"
         "account"},
        {"clientWebHost", [](auto &e) { return e.clientWebHost(); }, "0", "1"},
        {"sessionCookie", [](auto &e) { return e.sessionCookie(); }, "sid=", "sid="},
    };
    // The live pass has to come first: its first page getter builds the web host from
    // webPages.live, and the qa column of the page rows expects that host to stay. With the passes
    // swapped, those rows would fail.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.get(environment), row.live);
    }
    // Switches the same object, not a new one. Rows with a host of their own must follow at once,
    // such as apiBaseUrl from webApi.live to webApi.qa, while webBaseUrl stays at webPages.live.
    environment.setEnvironment(1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.get(environment), row.qa);
    }
}

// Covers both halves of "once": eight threads racing for the first use must get the same host, and
// a later change of the setting must not reach the addresses.
TEST_F(AppEnvironmentTest, WebHostIsBuiltOnceFromTheDebugSetting)
{
    // Set before the first page getter is called, because that call fixes the host. The threads
    // only read the string; it is written again after they have been joined.
    sources->debugHost = "debug.example:8443";
    // Sized up front, so the references the threads hold stay valid, and each thread writes its
    // own element, so the results need no lock.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (auto &result : seen)
        threads.emplace_back([&result, this] { result = environment.webBaseUrl(); });
    // The joins must come before the results are read, and before this case ends and destroys what
    // the threads refer to.
    for (auto &thread : threads)
        thread.join();
    for (const auto &result : seen)
        EXPECT_EQ(result, "https://debug.example:8443");

    // The new setting must have no effect, on the plain page addresses or on either host inside
    // the exchange address.
    sources->debugHost = "other.example";
    EXPECT_EQ(environment.purchasePageUrl(), "https://debug.example:8443/vsk/purchase");
    EXPECT_EQ(environment.exchangeUrl("c"), "https://debug.example:8443/web/exchange?exchangeCode=c"
                                            "&redirectUrl=https://debug.example:8443/my/account");
    // The environment is still live, where the table of getters expects "0" without a debug host;
    // with the debug host in use the answer is "1".
    EXPECT_EQ(environment.clientWebHost(), "1");
}

// The sources are changed after the environment was made and between calls, so token, GUID and
// patch path have to be read anew each time, unlike the debug host.
TEST_F(AppEnvironmentTest, SessionDeviceAndPatchListFromTheSources)
{
    sources->token = "tok";
    EXPECT_EQ(environment.sessionCookie(), "sid=tok");

    // With an empty GUID the device id falls back to the machine's MAC address, and the GUID takes
    // over as soon as there is one.
    EXPECT_EQ(environment.deviceId(), Util::macAddress().toStdString()) << "no GUID";
    sources->guid = "GUID-1";
    EXPECT_EQ(environment.deviceId(), "GUID-1");

    // A stored patch path names the file; the address keeps its scheme.
    sources->patchPath = "a/b/c.txt";
    // Only the last part of the stored path is used: "a/b/c.txt" gives "c.txt" after "/pl/", in
    // place of the default file name.
    EXPECT_EQ(environment.r418PatchListUrl(), "https://r418Update.live/pl/c.txt");
}

// Uses no fixture, so nothing is installed and Installed<EnvironmentSources>::current() hands out
// the base class with its empty answers. The table still supplies the hosts.
TEST(AppEnvironmentWithoutSources, AnswersAsAClientWithoutModels)
{
    AppEnvironmentImpl environment{tableWithHosts(), QString()};
    EXPECT_EQ(environment.sessionCookie(), "sid=");
    EXPECT_EQ(environment.locale(), "");
    EXPECT_EQ(environment.deviceId(), Util::macAddress().toStdString());
    EXPECT_EQ(environment.webBaseUrl(), "https://webPages.live");
    EXPECT_EQ(environment.r418PatchListUrl(),
              "https://r418Update.live/pl/w61904_patchmd5_windows_normal.txt");
}

// A copy of the data file made before the T8 title's site had a role of its own keeps working:
// the site is on the web-page host then.
TEST_F(AppEnvironmentTest, AnOlderDataFileWithoutTheTitleSiteUsesThePageHost)
{
    QJsonObject data = dataFileWithHosts();
    // Qt's JSON objects are values: this is a copy, and the removal reaches the data only when the
    // copy is put back under "environments".
    QJsonObject roles = data["environments"].toObject();
    roles.remove("tarnfellSite");
    data["environments"] = roles;
    QString error;
    const auto table = EnvironmentTable::fromDataFile(data, &error);
    ASSERT_TRUE(table) << error.toStdString();
    // Live and qa fall back separately, each to the page host of its own environment. Only a role
    // that is missing as a whole falls back; one without its "live" text is refused in the next
    // case.
    EXPECT_EQ(table->tarnfellSite.live, "webPages.live");
    EXPECT_EQ(table->tarnfellSite.qa, "webPages.qa");
}

// Each broken file must be refused with a message that names the role and the key at fault, so
// that a user who edits a copy can find the place.
TEST_F(AppEnvironmentTest, BrokenTablesAreNamed)
{
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> damage;
        QString error;
    };
    // Makes a damage function that removes one key from one role. role("webApi", "qa") leaves
    // {"live": "webApi.live"}, and the message must then name "webApi" and "qa". Entry and roles
    // are copies, so both are written back.
    const auto role = [](const char *name, const char *key) {
        return [=](QJsonObject &data) {
            QJsonObject roles = data["environments"].toObject();
            QJsonObject entry = roles[name].toObject();
            entry.remove(key);
            roles[name] = entry;
            data["environments"] = roles;
        };
    };
    const Case cases[] = {
        {"no table", [](QJsonObject &data) { data.remove("environments"); },
         "no \"environments\" object"},
        {"no qa host", role("webApi", "qa"), "\"webApi\" has no text \"qa\""},
        {"no launcher file", role("t559LauncherFiles", "config"),
         "\"t559LauncherFiles\" has no text \"config\""},
        {"a title site without its live host", role("tarnfellSite", "live"),
         "\"tarnfellSite\" has no text \"live\""},
        {"empty data file", [](QJsonObject &data) { data = QJsonObject(); },
         "no \"environments\" object"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an intact file each time. Otherwise the first case, which removes the whole
        // table, would decide the message of all that follow.
        QJsonObject data = dataFileWithHosts();
        c.damage(data);
        QString error;
        EXPECT_FALSE(EnvironmentTable::fromDataFile(data, &error));
        EXPECT_EQ(error, c.error);
    }
}

// The process-wide table over the user's copy of the data file, which each case writes; read
// anew for each case and for the cases after.
class AppEnvironmentInstance : public ::testing::Test
{
protected:
    // Drops what an earlier case read. The cases write their copy after this call and still expect
    // its content, so the file must be read at the next instance() and not during reload().
    void SetUp() override { AppEnvironment::reload(); }
    void TearDown() override
    {
        // The copy goes before the reload; otherwise a later case could still read the hosts
        // written here.
        QFile::remove(userCopy());
        AppEnvironment::reload();
    }
    static QString userCopy()
    {
        // The generic location is shared between applications and carries no application name, so
        // the client's own folder is added here.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + "/ZorvaGames/environments.json";
    }
    static void writeUserCopy(const QByteArray &content)
    {
        // The folder may not exist yet, and opening a file does not create it. WriteOnly
        // truncates, so a second call replaces the first content; the file is flushed and closed
        // when it goes out of scope.
        QDir().mkpath(QFileInfo(userCopy()).path());
        QFile file(userCopy());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

using AppEnvironmentInstanceDeathTest = AppEnvironmentInstance;

TEST_F(AppEnvironmentInstance, UsersCopyOfTheDataFileReplacesTheShippedOne)
{
    writeUserCopy(QJsonDocument(dataFileWithHosts()).toJson());
    EXPECT_EQ(AppEnvironment::instance().apiBaseUrl(), "https://webApi.live");
    EXPECT_EQ(AppEnvironment::instance().analyticsProject(), "analyticsProject.live");

    // Only webApi changes, so apiBaseUrl tells which of the two files an instance was read from.
    QJsonObject data = dataFileWithHosts();
    QJsonObject roles = data.value("environments").toObject();
    roles.insert("webApi", QJsonObject{{"live", "changed.live"}, {"qa", "changed.qa"}});
    data.insert("environments", roles);
    writeUserCopy(QJsonDocument(data).toJson());
    EXPECT_EQ(AppEnvironment::instance().apiBaseUrl(), "https://webApi.live") << "read once";
    // Taken before the reload and used after it: callers may keep the reference, so reload() must
    // leave the old table alive and unchanged.
    AppEnvironment &before = AppEnvironment::instance();
    AppEnvironment::reload();
    EXPECT_EQ(AppEnvironment::instance().apiBaseUrl(), "https://changed.live");
    EXPECT_EQ(before.apiBaseUrl(), "https://webApi.live") << "a table given out stays valid";
}

TEST_F(AppEnvironmentInstanceDeathTest, BrokenDataFileIsAClearErrorAtStart)
{
    // In this style the child process runs the test again from its start, so it writes the broken
    // copy itself before it reaches the call that must end it. gtest restores the flag after the
    // test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text breaks off inside the "environments" object. Text that does not parse yields no
    // object at all, so the message expected is the one for a file without that table, although
    // the word is there.
    writeUserCopy("{\"settings\": {}, \"environments\": {\"webApi\": ");
    EXPECT_DEATH(AppEnvironment::instance().apiBaseUrl(),
                 "environments.json is unusable: no \"environments\" object");
}

// The CSV table is kept for the process once found, so this test comes last: in a suite of its
// own, the last this file registers.
using AppEnvironmentCsvTest = AppEnvironmentTest;

TEST_F(AppEnvironmentCsvTest, CsvTableOfTheConfigFolderReplacesThePageHost)
{
    // Puts a file that is not a CSV table into the config folder, so the first lookup finds the
    // folder but no table in it.
    writeFile("config/ZorvaGames/.keep", "");
    // A well-formed table in the working folder, with rows for both environments. It must be
    // ignored, because only the config folder given to the constructor counts.
    QFile evil(QDir::current().filePath("downloaded.csv"));
    ASSERT_TRUE(evil.open(QIODevice::WriteOnly));
    evil.write("0,evil.example\n1,evil.example\n");
    evil.close();
    // Does two things for the steps below: it builds the page host from webPages.live, and it
    // looks for a CSV table without success. That miss must not be kept, or the file written next
    // would go unnoticed.
    EXPECT_EQ(environment.webBaseUrl(), "https://webPages.live");

    // Each row is an environment number and its host: 0 for live, 1 for qa. The lines end in
    // "\r\n", and the "\r" must not end up in the host.
    writeFile("config/ZorvaGames/pages.csv", "0,pages.example\r\n1,pages-qa.example\r\n");
    EXPECT_EQ(environment.webBaseUrl(), "https://pages.example");
    EXPECT_EQ(environment.purchasePageUrl(), "https://pages.example/vsk/purchase");
    EXPECT_EQ(environment.personPageUrl(), "https://pages.example/person?id=%1");
    // The exchange address does not use the CSV table: both hosts in it remain the one built by
    // the first call.
    EXPECT_EQ(environment.exchangeUrl("x"), "https://webPages.live/web/exchange?exchangeCode=x"
                                            "&redirectUrl=https://webPages.live/my/account");
    EXPECT_EQ(environment.clientWebHost(), "0");

    environment.setEnvironment(1);
    // Unlike the built host, the CSV host follows the environment: row 1 now applies, without the
    // file being read from a new object.
    EXPECT_EQ(environment.webBaseUrl(), "https://pages-qa.example");
    QFile::remove(evil.fileName());
}
