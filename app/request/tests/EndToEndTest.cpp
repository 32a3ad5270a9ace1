// The typed calls against the local server and its sample catalogue: library, session, QR-code
// sign-in, friends, messages, play session, configuration and reporting, title files; and no
// credential in the log.
#include "AppEnvironment.h"
#include "ConfigResp.h"
#include "DistributionResp.h"
#include "LibraryResp.h"
#include "LogCapture.h"
#include "LogicRequestFixture.h"
#include "MessageResp.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "SocialResp.h"
#include "StartupResp.h"
#include "TitleFileResp.h"
#include "UserResp.h"
#include "http.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>
#include <xxhash.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace {

std::string catalogueText(const std::string &name)
{
    std::ifstream file(std::string(ZG_CATALOGUE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

json catalogue(const std::string &name)
{
    return json::parse(catalogueText(name));
}

// A game's entry as the server serves it: the full entry, what every game has, the game's own,
// with the catalogue's addresses of the shipped server naming `listener` (the one asked).
json catalogueEntry(int appId, const std::string &listener)
{
    std::string text = catalogueText("games.json");
    const std::string shipped = "https://127.0.0.1:18443/";
    for (size_t at = text.find(shipped); at != std::string::npos; at = text.find(shipped, at))
        text.replace(at, shipped.size(), listener);
    const json games = json::parse(text);
    json entry = games.at("full_entry");
    entry.merge_patch(games.at("common"));
    for (const json &game : games.at("games")) {
        if (game.at("app_id") == appId)
            entry.merge_patch(game);
    }
    return entry;
}

std::string xxh64Text(const std::string &bytes)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(XXH64(bytes.data(), bytes.size(), 0)));
    return text;
}

} // namespace

class EndToEndTest : public LogicRequestTest
{
};

TEST_F(EndToEndTest, LibraryEntryDownloadAndHiding)
{
    signIn();
    const auto briefs = await<InstalledGamesBriefResp>(
        [](auto done) { LogicRequest().getGameLibraryAppBriefList(0, 0, done); });
    ASSERT_TRUE(briefs && briefs->ok);
    ASSERT_FALSE(briefs->data.empty());
    EXPECT_EQ(briefs->data.front().app_id, 12);

    const auto entry = await<InstalledGameResp>(
        [&](auto done) { LogicRequest().getGameLibraryApp(briefs->data.front().app_id, done); });
    ASSERT_TRUE(entry && entry->code == 200);
    const std::string listener
        = server.httpsUrl(QStringLiteral("/"), QStringLiteral("127.0.0.1")).toStdString();
    EXPECT_EQ(json::diff(json(entry->data), catalogueEntry(12, listener)), json::array());

    const auto info = await<GameDownloadInfoResp>([](auto done) {
        LogicRequest().getFileDistributionDownloadApp(12, "", "", false, "", done);
    });
    ASSERT_TRUE(info && info->code == 200);
    ASSERT_FALSE(info->data.main_content.files.empty());
    const DownloadFileEntry file = info->data.main_content.files.front();
    HTTP http;
    std::string bytes;
    ASSERT_TRUE(http.get(file.url, {}, bytes)) << file.url;
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), file.size);
    EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5)
                  .toHex()
                  .toStdString(),
              file.md5);
    EXPECT_EQ(xxh64Text(bytes), file.xxh);

    const auto hiddenIds = [&] {
        std::vector<int> ids;
        const auto list = await<HiddenGamesResp>(
            [](auto done) { LogicRequest().getGameLibraryHiddenAppList(done); });
        for (const auto &game : list.value_or(HiddenGamesResp()).data)
            ids.push_back(game.app_id);
        return ids;
    };
    await<ResponseBase>([](auto done) { LogicRequest().postGameLibraryHiddenApp(12, 1, done); });
    EXPECT_EQ(hiddenIds(), std::vector<int>{12});
    await<ResponseBase>([](auto done) { LogicRequest().postGameLibraryHiddenApp(12, 0, done); });
    EXPECT_EQ(hiddenIds(), std::vector<int>{});
}

TEST_F(EndToEndTest, SessionFromSignInToSignOut)
{
    const LoginResp login = signIn();
    EXPECT_FALSE(login.data.sid.empty());
    EXPECT_EQ(login.data.account_id, "acc-1001");

    const auto own = await<GetUserInfoResp>([](auto done) { LogicRequest().getUser("", done); });
    ASSERT_TRUE(own && own->code == 200);
    EXPECT_EQ(own->data.id, "1001");
    const auto ws = await<GetWsTokenResp>([](auto done) { LogicRequest().getLoginWsToken(done); });
    ASSERT_TRUE(ws && ws->code == 200);
    EXPECT_FALSE(ws->data.ws_token.empty());
    EXPECT_TRUE(ws->data.is_login);
    const auto age = await<GetUserAgeInfoResp>([](auto done) { LogicRequest().getUserAgeInfo(done); });
    ASSERT_TRUE(age && age->code == 200);
    EXPECT_EQ(age->data.minor_status, 2);

    const auto logout = await<ResponseBase>([](auto done) { LogicRequest().postLoginLogout(done); });
    EXPECT_EQ(logout->code, 200);
    const auto after = await<GetUserInfoResp>([](auto done) { LogicRequest().getUser("", done); });
    EXPECT_EQ(after->code, 2003);
}

TEST_F(EndToEndTest, QrcodeSignIn)
{
    signIn();
    const auto created = await<QrcodeLoginResp>(
        [](auto done) { LogicRequest().tolvQrcodeCreateLogin("zg", "device-1", "jf_sample_12", done); });
    ASSERT_TRUE(created && created->ok);
    ASSERT_FALSE(created->uuid.empty());
    EXPECT_GT(created->query_interval, 0);
    const std::string uuid = created->uuid;
    const auto query = [&](const std::string &status) {
        return await<QrcodeCodeResp>(
                   [&](auto done) { LogicRequest().tolvQrcodeQuery("zg", uuid, status, done); })
            .value_or(QrcodeCodeResp());
    };
    EXPECT_EQ(query("").qrcode.status, 0);

    server.command({{"cmd", "webapi.qrcode"}, {"uuid", QString::fromStdString(uuid)}, {"action", "confirm"}});
    const QrcodeCodeResp confirmed = query("0");
    EXPECT_EQ(confirmed.code, 200);
    EXPECT_EQ(confirmed.qrcode.status, 2);
    ASSERT_FALSE(confirmed.login_info.code.empty());
    const auto ticket = await<ThirdPartyAccounTicketResp>([&](auto done) {
        LogicRequest().getThirdPartyAccountTicket(12, confirmed.login_info.code, "device-1", "", done);
    });
    ASSERT_TRUE(ticket && ticket->code == 200);
    EXPECT_FALSE(ticket->data.ticket.empty());

    server.command({{"cmd", "webapi.qrcode"}, {"uuid", QString::fromStdString(uuid)}, {"action", "expire"}});
    EXPECT_EQ(query("2").code, 1345);
}

TEST_F(EndToEndTest, FriendsRequestsPinsAndRemarks)
{
    signIn();
    const auto count = [&] {
        return await<FriendRequestCountResp>(
                   [](auto done) { LogicRequest().getFriendRequestCount(done); })
            ->data.count;
    };
    EXPECT_EQ(count(), 1);

    const auto firstPage = await<FriendListResp>([](auto done) { LogicRequest().getFriendList("", 1, done); });
    ASSERT_EQ(firstPage->data.users.size(), 1u);
    EXPECT_EQ(firstPage->data.users[0].id, "1002");
    ASSERT_FALSE(firstPage->data.page.cursor.empty());
    const auto secondPage = await<FriendListResp>(
        [&](auto done) { LogicRequest().getFriendList(firstPage->data.page.cursor, 1, done); });
    ASSERT_EQ(secondPage->data.users.size(), 1u);
    EXPECT_EQ(secondPage->data.users[0].id, "1003");
    EXPECT_TRUE(secondPage->data.page.cursor.empty());

    const auto requests = await<FriendRequestListResp>(
        [](auto done) { LogicRequest().getFriendRequestList({{"cursor", ""}, {"p_size", 10}}, done); });
    ASSERT_EQ(requests->data.requests.size(), 1u);
    const auto approved = await<ResponseBase>([&](auto done) {
        LogicRequest().postFriendRequestApprove(requests->data.requests[0].request_id, done);
    });
    EXPECT_EQ(approved->code, 200);
    EXPECT_EQ(count(), 0);

    EXPECT_EQ(await<StickTopResp>([](auto done) { LogicRequest().postFriendPinTop("1003", true, done); })->code,
              200);
    const auto pinned = await<FriendListResp>([](auto done) { LogicRequest().getFriendPinTopList("", 10, done); });
    ASSERT_EQ(pinned->data.users.size(), 1u);
    EXPECT_EQ(pinned->data.users[0].id, "1003");

    await<UserRemarkNameEditResp>(
        [](auto done) { LogicRequest().setFriendRemarkName("1003", "Bobby", done); });
    const auto friendRecord = await<FriendResp>([](auto done) { LogicRequest().getUserEx("1003", done); });
    EXPECT_EQ(friendRecord->data.remark_name, "Bobby");
}

TEST_F(EndToEndTest, MessagesMarksAndRules)
{
    signIn();
    const auto unread = await<NotificationStausResp>([](auto done) { LogicRequest().getMessageBoxUnread(done); });
    ASSERT_TRUE(unread && unread->code == 200);
    const int before = unread->data.count;
    ASSERT_GT(before, 0);

    const auto marked = await<NotificationMarkReadResp>(
        [](auto done) { LogicRequest().postMessageBoxMessageMarkRead(101, done); });
    EXPECT_EQ(marked->data.unread_data.count, before - 1);
    const auto reservations = await<NotificationListResp>(
        [](auto done) { LogicRequest().getMessageBoxMessagesFiltered(1, 10, 4, 1, done); });
    std::vector<int> ids;
    for (const auto &note : reservations->data.msg_list)
        ids.push_back(note.id);
    EXPECT_EQ(ids, (std::vector<int>{403, 402, 401, 104})) << "the reservations, newest first";

    EXPECT_EQ(await<ResponseBase>([](auto done) { LogicRequest().postMessageBoxMessageMarkPopUp({103}, done); })
                  ->code,
              200);
    const auto page = await<NotificationListResp>([](auto done) { LogicRequest().getMessageBoxMessages(1, 10, done); });
    for (const auto &note : page->data.msg_list) {
        if (note.id == 103) {
            EXPECT_EQ(note.need_pop_up, 0);
        }
    }

    const auto rules = [&] {
        return await<PushRules>([](auto done) { LogicRequest().getClientPushRules(done); })->data.rules.size();
    };
    EXPECT_EQ(rules(), 5u) << "one rule of each type";
    await<RuleMarkProcessedResp>([](auto done) { LogicRequest().postClientPushRuleMarkProcessed(301, done); });
    EXPECT_EQ(rules(), 4u);
}

TEST_F(EndToEndTest, PlaySessionSendsItsTickRecordBack)
{
    signIn();
    const auto startup = await<AppStartupResp>([](auto done) { LogicRequest().postGameLibraryAppStartup(12, done); });
    ASSERT_TRUE(startup && startup->code == 200);
    const int tickId = startup->data.tick_record_id;
    EXPECT_GT(tickId, 0);
    EXPECT_EQ(startup->data.game_id, "jf_sample_12");

    const auto tick = await<AppTickResp>([&](auto done) { LogicRequest().postGameLibraryAppTick(12, tickId, done); });
    EXPECT_EQ(tick->code, 200);
    EXPECT_EQ(tick->data.tick, "1");
    const auto exit = await<ResponseBase>([&](auto done) { LogicRequest().postGameLibraryAppExit(12, tickId, done); });
    EXPECT_EQ(exit->code, 200);
    const QJsonObject record = server.command({{"cmd", "webapi.ticks"}})
                                   .value(QStringLiteral("ticks"))
                                   .toObject()
                                   .value(QString::number(tickId))
                                   .toObject();
    EXPECT_EQ(record.value(QStringLiteral("ticks")).toInt(), 1);
    EXPECT_TRUE(record.value(QStringLiteral("exited")).toBool());
}

TEST_F(EndToEndTest, ConfigurationSettingsAndAnalytics)
{
    const auto config = await<GetAppInitConfgisResp>([](auto done) { LogicRequest().getConfigInit(done); });
    ASSERT_TRUE(config && config->code == 200);
    // The server's update record names the package it publishes (its installer stand-in).
    json init = catalogue("config.json").at("init");
    const json published = json(config->data).at("version").at("windows");
    const std::string package = published.at("file_name");
    EXPECT_EQ(package, "ZorvaGamesSetup-1.18.41.0");
    EXPECT_EQ(published.at("upgrade_url"),
              server.httpsUrl(QStringLiteral("/packages/") + QString::fromStdString(package),
                              QStringLiteral("127.0.0.1"))
                  .toStdString());
    for (const char *key : {"upgrade_url", "package_md5", "file_name", "size"})
        init["version"]["windows"][key] = published.at(key);
    EXPECT_EQ(json(config->data), init);

    signIn();
    SettingSocialData social;
    social.invisible_to = 3;
    social.searchable = false;
    await<ResponseBase>([&](auto done) { LogicRequest().postUserSettings(json(social), done); });
    const auto settings = await<SettingSocialResp>([](auto done) { LogicRequest().getUserSettings(done); });
    EXPECT_EQ(json(settings->data), json(social));

    const auto behavior = await<BehaviorConfigResp>([](auto done) { LogicRequest().requestBehaviorConfig(done); });
    ASSERT_TRUE(behavior && behavior->code == 200);
    const json expected = catalogue("config.json").at("behavior");
    EXPECT_EQ(behavior->project_name, expected.at("project_name"));
    EXPECT_EQ(behavior->project_secret, expected.at("project_secret"));
    EXPECT_EQ(behavior->telvane_auth_token, expected.at("telvane_auth_token"));
    EXPECT_EQ(behavior->telvane_auth_user, expected.at("telvane_auth_user"));
    ASSERT_FALSE(behavior->telvane_url.empty());

    const auto event = await<PostBehaviorResp>([&](auto done) {
        LogicRequest().postBehavior(behavior->telvane_url,
                                    {{"X-Auth-User", behavior->telvane_auth_user},
                                     {"X-Auth-Token", behavior->telvane_auth_token},
                                     {"X-Content-Type", "application/json"}},
                                    {{"event", "store_page"}}, done);
    });
    EXPECT_EQ(event->code, 200);
    const QByteArray eventPath =
        QUrl(QString::fromStdString(behavior->telvane_url)).path().toUtf8();
    const auto received = server.requestsTo(eventPath);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].header("X-Auth-User").toStdString(), behavior->telvane_auth_user);
    EXPECT_EQ(received[0].header("X-Content-Type"), "application/json");
    EXPECT_EQ(received[0].body, R"({"event":"store_page"})");
    EXPECT_TRUE(received[0].header("cv").isEmpty());
}

TEST_F(EndToEndTest, UploadAndItsRefusal)
{
    signIn();
    const auto token = await<TokenResp>([](auto done) { LogicRequest().getTokenFpGen(done); });
    ASSERT_TRUE(token && !token->data.token.empty());
    const std::string authorization = token->data.token;

    const auto uploaded = await<PostFilePickerResp>(
        [&](auto done) { LogicRequest().uploadFile("log archive", authorization, done); });
    ASSERT_TRUE(uploaded);
    EXPECT_TRUE(uploaded->ok);
    const json record = json::parse(uploaded->data);
    EXPECT_EQ(record.at("filetype"), 2);
    EXPECT_FALSE(record.at("sign").get<std::string>().empty());
    EXPECT_EQ(json::parse(record.at("body").get<std::string>()).at("size"), 11);

    const QByteArray uploadPath =
        QUrl(QString::fromStdString(AppEnvironment::instance().filePickerUrl())).path().toUtf8();
    server.script("POST", uploadPath, {500, {}, "{\"error\":\"disk full\"}\r\n", false, {}});
    const auto refused = await<PostFilePickerResp>(
        [&](auto done) { LogicRequest().uploadFile("log archive", authorization, done); });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
}

TEST_F(EndToEndTest, NameServiceLookupCompletesOnItsOwnThread)
{
    QThread *completedOn = nullptr;
    QThread *calledOn = nullptr;
    std::shared_ptr<ResponseBase> returned;
    QtConcurrent::run(QThreadPool::globalInstance(), [&] {
                          calledOn = QThread::currentThread();
                          returned = LogicRequest().requestDNSFromNSTool(
                              [&](DNSFromNSToolResp reply) {
                                  completedOn = QThread::currentThread();
                                  EXPECT_EQ(reply.data.res, "correct");
                              });
                          EXPECT_NE(completedOn, nullptr) << "returned before its completion";
                      })
        .waitForFinished();
    EXPECT_EQ(completedOn, calledOn);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(static_cast<DNSFromNSToolResp *>(returned.get())->data.dns_city, "Berlin");
}

TEST_F(EndToEndTest, TitleFiles)
{
    const auto driftwing = await<ResponseBase>([](auto done) { LogicRequest().fetchDriftwingServerList(done); });
    ASSERT_TRUE(driftwing && driftwing->ok);
    EXPECT_EQ(driftwing->raw, catalogueText("titles/server5.ini"));

    const QByteArray r418 =
        QUrl(QString::fromStdString(AppEnvironment::instance().r418PatchListUrl())).path().toUtf8();
    server.script("GET", r418, {404, {}, "<html>missing</html>", false, {}});
    const auto missing = await<ResponseBase>([](auto done) { LogicRequest().fetchR418PatchList(done); });
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->raw, "<html>missing</html>");

    const auto gpus = await<GPUConfigResp>([](auto done) {
        LogicRequest().fetchK204GpuConfig(AppEnvironment::instance().k204GpuConfigUrl(), done);
    });
    ASSERT_TRUE(gpus && gpus->ok);
    EXPECT_EQ(gpus->code, 200);
    EXPECT_EQ(gpus->data.black_gpus.size(), 2u);
    const QByteArray gpuPath =
        QUrl(QString::fromStdString(AppEnvironment::instance().k204GpuConfigUrl())).path().toUtf8();
    server.script("GET", gpuPath, {200, {}, "{\"other\":1}", false, {}});
    const auto noList = await<GPUConfigResp>([](auto done) {
        LogicRequest().fetchK204GpuConfig(AppEnvironment::instance().k204GpuConfigUrl(), done);
    });
    EXPECT_TRUE(noList->data.black_gpus.empty());

    // A port where nobody listens: the transport's code and text, nothing in raw.
    ServiceSettings::setValue(QStringLiteral("service/driftwing/host"),
                              QStringLiteral("127.0.0.1:%1").arg(server.pinnedPort()));
    const auto closed = await<ResponseBase>([](auto done) { LogicRequest().fetchDriftwingServerList(done); });
    EXPECT_FALSE(closed->ok);
    EXPECT_EQ(closed->code, 7);
    EXPECT_FALSE(closed->msg.empty());
    EXPECT_TRUE(closed->raw.empty());
}

TEST_F(EndToEndTest, PinActionWithDataThatIsNotJsonIsNotSent)
{
    struct Case
    {
        const char *name;
        std::string data;
    };
    const Case cases[] = {
        {"not JSON", "{not json secret-data"},
        {"nested deeper than a reply may be",
         std::string(100000, '[') + "\"secret-data\"" + std::string(100000, ']')},
    };
    signIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        LogCapture log;
        int completions = 0;
        const auto reply = await<ResponseBase>([&](auto done) {
            LogicRequest().postUserAgeInfoPinAuthorizedAction("buy", c.data,
                                                              [&, done](ResponseBase r) {
                                                                  ++completions;
                                                                  done(r);
                                                              });
        });
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(reply);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->code, -1);
        EXPECT_EQ(reply->msg, "invalid action_data");
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_EQ(log.count("buy"), 1) << log.text();
        EXPECT_FALSE(log.contains("secret-data"));
    }
}

// The latest build's unread lists are kept as flat texts; a reply nested 100,000 levels deep in
// one of them is refused as text that is not JSON, and the caller is answered.
TEST_F(EndToEndTest, LatestBuildListsAreKeptFlatAndDeepRepliesRefused)
{
    const auto nested = [](int depth) {
        return std::string(depth, '[') + "1" + std::string(depth, ']');
    };
    const auto replyWith = [](const std::string &dlc) {
        return QByteArray::fromStdString(R"({"code":200,"msg":"ok","data":{"apps":[{"app_id":12,)"
                                         R"("version_code":"2.1.0","dlcs":[)"
                                         + dlc + R"(],"v2_dlc_sizes":[{"id":3,"size":5}]}]}})");
    };
    const QByteArray path = "/app/v1/file_distribution/latest_build";
    server.script("GET", path, {200, {}, replyWith(nested(58)), false, {}});
    const auto kept = await<GameLastBuildResp>(
        [](auto done) { LogicRequest().getFileDistributionLatestBuild({"12"}, "", "", done); });
    ASSERT_TRUE(kept && kept->ok);
    ASSERT_EQ(kept->data.apps.size(), 1u);
    EXPECT_EQ(kept->data.apps[0].version_code, "2.1.0");
    ASSERT_EQ(kept->data.apps[0].dlcs.size(), 1u);
    EXPECT_EQ(kept->data.apps[0].dlcs[0].text, nested(58));
    ASSERT_EQ(kept->data.apps[0].v2_dlc_sizes.size(), 1u);
    EXPECT_EQ(kept->data.apps[0].v2_dlc_sizes[0].text, R"({"id":3,"size":5})");

    server.script("GET", path, {200, {}, replyWith(nested(100000)), false, {}});
    const auto refused = await<GameLastBuildResp>(
        [](auto done) { LogicRequest().getFileDistributionLatestBuild({"12"}, "", "", done); });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_NE(refused->msg.find("nested deeper than 64 levels"), std::string::npos) << refused->msg;
    EXPECT_TRUE(refused->data.apps.empty());
}

TEST_F(EndToEndTest, CredentialsNeverReachTheLog)
{
    struct Case
    {
        const char *name;
        // Runs the calls and returns the credentials that the server issued or received.
        std::function<std::vector<std::string>()> run;
    };
    const Case cases[] = {
        {"sign-in-codes",
         [&] {
             const std::string code =
                 server.command({{"cmd", "webapi.login_code"}}).value(QStringLiteral("code")).toString().toStdString();
             const auto login = await<LoginResp>([&](auto done) {
                 LogicRequest().getLogin(code, "guest-confirm-77", "", "", done);
             });
             return std::vector<std::string>{code, "guest-confirm-77", login->data.sid};
         }},
        {"sid", [&] { return std::vector<std::string>{signIn().data.sid}; }},
        {"ws-token",
         [&] {
             signIn();
             return std::vector<std::string>{
                 await<GetWsTokenResp>([](auto done) { LogicRequest().getLoginWsToken(done); })->data.ws_token};
         }},
        {"tokens",
         [&] {
             const std::string guest =
                 await<FeedbackTokenResp>([](auto done) { LogicRequest().getFeedbackToken(done); })->data.token;
             signIn();
             const std::string feedback =
                 await<FeedbackTokenResp>([](auto done) { LogicRequest().getFeedbackToken(done); })->data.token;
             const std::string fp =
                 await<TokenResp>([](auto done) { LogicRequest().getTokenFpGen(done); })->data.token;
             return std::vector<std::string>{guest, feedback, fp};
         }},
        {"behaviour-secrets",
         [&] {
             const auto config =
                 await<BehaviorConfigResp>([](auto done) { LogicRequest().requestBehaviorConfig(done); });
             return std::vector<std::string>{config->project_secret, config->telvane_auth_token};
         }},
        {"qrcode-login-code-and-ticket",
         [&] {
             signIn();
             const auto created = await<QrcodeLoginResp>(
                 [](auto done) { LogicRequest().tolvQrcodeCreateLogin("zg", "", "", done); });
             server.command({{"cmd", "webapi.qrcode"},
                             {"uuid", QString::fromStdString(created->uuid)},
                             {"action", "confirm"}});
             const auto query = await<QrcodeCodeResp>(
                 [&](auto done) { LogicRequest().tolvQrcodeQuery("zg", created->uuid, "", done); });
             const std::string code = query->login_info.code;
             const auto ticket = await<ThirdPartyAccounTicketResp>(
                 [&](auto done) { LogicRequest().getThirdPartyAccountTicket(12, code, "", "", done); });
             return std::vector<std::string>{code, ticket->data.ticket};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        for (const std::string &credential : c.run()) {
            ASSERT_FALSE(credential.empty());
            EXPECT_FALSE(log.contains(credential)) << credential << " in\n" << log.text();
        }
    }
}
