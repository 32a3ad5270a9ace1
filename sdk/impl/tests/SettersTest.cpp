// The game's setters, the user centre, the confirmation box and the test windows, over the
// library's real windows and the account-and-payment role.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "KitTestSupport.h"
#include "SignedInFixture.h"
#include "aas_rule_details_form.h"
#include "login_form.h"
#include "notice_form.h"
#include "notice_wnd.h"
#include "rich_text.h"
#include "realname_register_form.h"
#include "setter_rules.h"
#include "toast_form.h"
#include "tolv_data_storage.h"
#include "usercenter_form.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <optional>
#include <thread>

namespace {

using namespace Tolv_DuiLib;

// A copy of one slot-1 record.
struct LoginReport
{
    // The -1 values mark fields that no record filled: a report with a null record keeps them and
    // carries only its code and thread.
    int code = -1;
    std::string uid, deviceId, token, type, nickname, loginChannel, extInfo;
    int isNeedAAS = -1, realnameStatus = -1, rememberAccount = -1, rememberPassword = -1;
    int mobileBindStatus = -1, loginMode = -1, uiLessLogin = -1;
    bool platformNull = false;
    std::thread::id thread;
};

// The fake game that also keeps every field of its login reports.
class ReportingGame : public FakeGame
{
public:
    void onLoginFinish(int code, const Tolv::LoginFinishInfo *info) override
    {
        // The base class records the call in its slot list first, so callsOf keeps working for
        // this game as well.
        FakeGame::onLoginFinish(code, info);
        LoginReport report;
        report.code = code;
        report.thread = std::this_thread::get_id();
        if (info) {
            // The values are assigned by position, so they must follow the member order of
            // LoginReport. Two neighbours of the same type, such as token and type, could be
            // swapped without an error. The texts are copied, so the report does not depend on how
            // long `info` lives, but none of them may be null.
            report = {code,
                      info->uid,
                      info->deviceId,
                      info->token,
                      info->type,
                      info->nickname,
                      info->loginChannel,
                      info->extInfo,
                      info->isNeedAAS,
                      info->realnameStatus,
                      info->rememberAccount,
                      info->rememberPassword,
                      info->mobileBindStatus,
                      info->loginMode,
                      info->uiLessLogin,
                      info->selected_platform == nullptr,
                      std::this_thread::get_id()};
        }
        reports.push_back(report);
    }
    std::vector<LoginReport> reports;
};

// Runs `work` on a thread of its own and waits for it.
void offUiThread(const std::function<void()> &work)
{
    // The join lets the work refer to the caller's locals. It also blocks the UI thread, so work
    // that waited for an answer from that thread would never come back.
    std::thread thread(work);
    thread.join();
}

// The base set-up starts the core with its own fake game, and the second init then puts `reporter`
// in its place. In these tests the slot calls are therefore found in `reporter` and not in `game`.
class SettersTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        ASSERT_TRUE(reInit(0));
    }
    // Init again, with the reporting game as the callback object.
    bool reInit(int debug)
    {
        // A `debug` of 1 also turns on the logging of call parameters, which the device and login
        // tests rely on.
        return core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &reporter, debug);
    }
    User userWithExt(const std::string &ext)
    {
        // This user is only put into the core and never signed in at the role, which is enough for
        // setters that work on the current user alone.
        User user;
        user.id = "1001";
        user.token = "tok-1001";
        user.pc_ext_info = ext;
        return user;
    }

    ReportingGame reporter;
};

// ---- Rules ----------------------------------------------------------------------------------

TEST(SetterRulesTest, RoleInformationNeedsFiveStringMembers)
{
    // The member "x" is not among the required ones. It is there for the last check, which shows
    // that further members stay in the parsed role.
    const std::string complete
        = R"({"role_id":"r1","nickname":"n","grade":"9","host_id":"h1","host_name":"s1","x":1})";
    const struct
    {
        const char *name;
        std::string uid;
        std::string text;
        // An empty refusal means that the role is accepted.
        std::string refusal;
    } cases[] = {
        {"complete", "1001", complete, ""},
        {"empty uid", "", complete, "set role failed, empty uid or user info!"},
        {"empty role", "1001", "", "set role failed, empty uid or user info!"},
        {"not JSON", "1001", "role", "set role failed, invalid role info!"},
        {"an array", "1001", R"(["role_id"])", "set role failed, invalid role info!"},
        {"a number", "1001", "7", "set role failed, invalid role info!"},
        {"no role id", "1001", R"({"nickname":"n","grade":"9","host_id":"h1","host_name":"s1"})",
         "incomplete role info, role_id is necessary!"},
        {"grade as a number", "1001",
         R"({"role_id":"r1","nickname":"n","grade":9,"host_id":"h1","host_name":"s1"})",
         "incomplete role info, grade is necessary!"},
        {"null host name", "1001",
         R"({"role_id":"r1","nickname":"n","grade":"9","host_id":"h1","host_name":null})",
         "incomplete role info, host_name is necessary!"},
        {"first missing key wins", "1001", R"({"role_id":"r1"})",
         "incomplete role info, nickname is necessary!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value role;
        EXPECT_EQ(RoleInfoRefusal(c.uid, c.text, role), c.refusal);
        // The role is filled only on acceptance. A complete parse is not enough: the text with
        // grade 9 as a number is a valid object, yet `role` must still be null after its refusal.
        EXPECT_EQ(role.isObject(), c.refusal.empty());
    }
    Json::Value role;
    ASSERT_EQ(RoleInfoRefusal("1001", complete, role), "");
    EXPECT_EQ(role["x"].asInt(), 1) << "other members are passed on";
}

TEST(SetterRulesTest, PlatformNamesAndTheirClientTypes)
{
    const struct
    {
        const char *platform;
        // No value means that the name is unknown. Names are compared exactly, so "PC" and "pc "
        // with a trailing space are refused although "pc" gives 5.
        std::optional<int> type;
    } cases[] = {{"ios", 2},
                 {"ad", 1},
                 {"pc", 5},
                 {"hm", std::nullopt},
                 {"PC", std::nullopt},
                 {"", std::nullopt},
                 {"pc ", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(ClientTypeOfPlatform(c.platform), c.type);
    }
}

TEST(SetterRulesTest, TheGameDeviceIsTheObjectMemberDevice)
{
    const struct
    {
        const char *name;
        const char *text;
        // The id is required and has to be text, while the key may be absent: the row "no key" is
        // still read.
        bool read;
    } cases[] = {
        {"record", R"({"device":{"id":"d1","key":"k1"},"other":2})", true},
        {"no key", R"({"device":{"id":"d1"}})", true},
        {"not JSON", "device", false},
        {"an array", R"([{"device":{"id":"d1"}}])", false},
        {"no member", R"({"devices":{"id":"d1"}})", false},
        {"member is text", R"({"device":"d1"})", false},
        {"no id", R"({"device":{"key":"k1"}})", false},
        {"id not text", R"({"device":{"id":5,"key":"k1"}})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        // A marker shows whether a refused text touches the caller's device; after a failure the
        // id must still be "kept".
        device.id = "kept";
        EXPECT_EQ(ReadGameDevice(c.text, device), c.read);
        EXPECT_EQ(device.id, c.read ? "d1" : "kept");
    }
}

// ---- SetUserPlatform ------------------------------------------------------------------------

TEST_F(SettersTest, UserPlatformWritesAnExistingIntegerClientType)
{
    const struct
    {
        const char *name;
        const char *platform;
        std::optional<std::string> ext; // the signed-in user's pc_ext_info; none: no user
        bool result;
        // Null means that the call must log nothing at all, which the loop checks with an empty
        // log.
        const char *line;
        // An accepted change writes the JSON anew: keys in sorted order, so "other" moves ahead of
        // "src_client_type", and a line feed at the end. A refused call leaves the text exactly as
        // it was, without that line feed.
        std::string extAfter;
    } cases[] = {
        {"null", nullptr, R"({"src_client_type":1})", false, nullptr, R"({"src_client_type":1})"},
        {"unknown", "hm", R"({"src_client_type":1})", false, "platform unknown hm",
         R"({"src_client_type":1})"},
        {"no user", "pc", std::nullopt, false, "no user login", ""},
        {"pc", "pc", R"({"src_client_type":1,"other":"a"})", true, "set user client type 5",
         "{\"other\":\"a\",\"src_client_type\":5}\n"},
        {"ios", "ios", R"({"src_client_type":5})", true, "set user client type 2",
         "{\"src_client_type\":2}\n"},
        {"ad", "ad", R"({"src_client_type":5})", true, "set user client type 1",
         "{\"src_client_type\":1}\n"},
        {"type as text", "pc", R"({"src_client_type":"1"})", false, nullptr,
         R"({"src_client_type":"1"})"},
        {"no type", "pc", R"({"other":1})", false, nullptr, R"({"other":1})"},
        {"no ext", "pc", "", false, nullptr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a user; the row "no user" depends on it, since the rows before
        // it set one.
        ClearCurrentUser();
        if (c.ext)
            SetCurrentUser(userWithExt(*c.ext));
        clearLoggedLines();
        EXPECT_EQ(core.SetUserPlatform(c.platform), c.result);
        // Rows without a line are refused silently, whether the platform is null or the stored
        // type is absent or not an integer.
        if (c.line)
            EXPECT_TRUE(logged(c.line));
        else
            EXPECT_TRUE(loggedLines().empty());
        User after;
        if (c.ext) {
            ASSERT_TRUE(GetCurrentUser(after));
            EXPECT_EQ(after.pc_ext_info, c.extAfter);
        }
    }
}

// ---- SetRoleInfo ----------------------------------------------------------------------------

TEST_F(SettersTest, RoleInformationIsCheckedBeforeItIsSynchronised)
{
    const char *const complete
        = R"({"role_id":"r1","nickname":"n","grade":"9","host_id":"h1","host_name":"s1"})";
    const struct
    {
        const char *name;
        const char *uid;
        const char *role;
        // Null pointers are refused without a line, unlike empty or malformed texts, which name
        // their reason.
        const char *line;
    } refusals[] = {
        {"null uid", nullptr, complete, nullptr},
        {"null role", "1001", nullptr, nullptr},
        {"empty uid", "", complete, "set role failed, empty uid or user info!"},
        {"not JSON", "1001", "{role", "set role failed, invalid role info!"},
        {"grade as a number", "1001",
         R"({"role_id":"r1","nickname":"n","grade":9,"host_id":"h1","host_name":"s1"})",
         "incomplete role info, grade is necessary!"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        EXPECT_FALSE(core.SetRoleInfo(c.uid, c.role));
        if (c.line)
            EXPECT_TRUE(logged(c.line));
        else
            EXPECT_TRUE(loggedLines().empty());
    }

    ASSERT_NO_FATAL_FAILURE(signIn());
    // The sign-in, the stored device and the current user together meet what SyncRole asks for.
    // Without one of them the setter would still post its work, but nothing would be uploaded.
    ASSERT_TRUE(SaveDevice(device));
    SetCurrentUser(user);
    clearLoggedLines();
    // True says only that the synchronisation was handed to the net thread. Whether it worked is
    // known after that thread has run it, hence the empty task on the next line.
    EXPECT_TRUE(core.SetRoleInfo(user.id.c_str(), complete));
    onNetThread([] {}); // the synchronisation ran before this
    EXPECT_TRUE(logged("sync role successed!"));
    const QJsonArray uploads
        = control(QStringLiteral("tolv.reports"))[QStringLiteral("uploads")].toArray();
    ASSERT_EQ(uploads.size(), 1);
    // The upload holds the sent JSON as text under "plain", so that text is parsed a second time
    // to reach role_info.
    const QJsonObject sent = QJsonDocument::fromJson(
                                 uploads[0].toObject()[QStringLiteral("plain")].toString().toUtf8())
                                 .object()[QStringLiteral("role_info")]
                                 .toObject();
    EXPECT_EQ(sent[QStringLiteral("grade")].toString(), QStringLiteral("9"));
    EXPECT_EQ(sent[QStringLiteral("host_name")].toString(), QStringLiteral("s1"));

    // Released, the net thread is down: a synchronisation that cannot run is no success.
    core.Release();
    // The arguments are the ones accepted above, so the false comes from the release alone.
    EXPECT_FALSE(core.SetRoleInfo(user.id.c_str(), complete));
}

// ---- SetResPath -----------------------------------------------------------------------------

TEST_F(SettersTest, AnUnsupportedSkinTypeIsLoggedAndStillAnswersOne)
{
    Tolv::CTolv_Interface *api = Tolv::CTolv_Interface::Create_Interface();
    clearLoggedLines();
    // The answer is 1 even for the unsupported type 3, so a caller cannot tell from it that the
    // path was refused. The log line and the selection code -1 show it.
    EXPECT_EQ(api->SetResPath(3, nullptr), 1);
    EXPECT_TRUE(logged("SetResPath type not support"));
    EXPECT_EQ(core.GetSkinSelection().code, -1);
    Tolv::CTolv_Interface::Release_Interface();
}

TEST_F(SettersTest, AZipSkinReplacesTheImagesOfAnOpenWindow)
{
    QTemporaryDir folder;
    const auto skin = [&folder](const char *name, QColor color) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        QFile out(file);
        // ASSERT needs a function that returns void, and this lambda returns the path, so a failed
        // open is only recorded. The file is closed when `out` goes at the return, so the archive
        // is complete before it is read.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The two archives share version, layout and file names and differ only in the colour of
        // the image, so a changed pixel can come only from the replaced image.
        out.write(kittest::ZipWithBackslashes(
            {{QStringLiteral("version.txt"), QByteArray("45")},
             {QStringLiteral("layout/skinned.xml"),
              QByteArray(
                  "<Window size=\"40,20\"><VerticalLayout bkimage=\"img/back.png\"/></Window>")},
             {QStringLiteral("img/back.png"), kittest::PngBytes(QSize(4, 4), color)}}));
        return file.toStdString();
    };
    core.SetResPath(2, skin("red.zip", Qt::red).c_str());
    kittest::SkinWindow window(QStringLiteral("layout/skinned.xml"));
    ASSERT_TRUE(window.CreateOver(0, QSize(40, 20)));
    // The point (20, 10) is the middle of the 40 by 20 window, well outside the 4 by 4 pixels of
    // the image at its own size, so the background has to be stretched for this to hold.
    EXPECT_EQ(window.GetWidget()->grab().toImage().pixelColor(20, 10), QColor(Qt::red));

    // The window stays open over the change and the test does not reload it; setting the path must
    // itself bring the new image into it.
    core.SetResPath(2, skin("green.zip", Qt::green).c_str());
    EXPECT_EQ(core.GetSkinSelection().code, 0);
    EXPECT_EQ(window.GetWidget()->grab().toImage().pixelColor(20, 10), QColor(Qt::green));
    window.Close();
    kittest::Drain();
    // The zip skin is given up before `folder` goes out of scope and deletes the archives.
    core.SetResPath(0, "");
}

// ---- SetDeviceInfo --------------------------------------------------------------------------

TEST_F(SettersTest, TheGamesDeviceTextBecomesTheStoredDevice)
{
    onNetThread([] {}); // whatever init posted has run
    // Cleared only after the posted work has run, since a device stored by that work would
    // otherwise make the checks for an empty storage fail.
    ClearStoredDevice();
    const struct
    {
        const char *name;
        const char *text;
        const char *line;
    } refusals[] = {
        {"null", nullptr, "--- SDK call SetDeviceInfo with null pointer"},
        {"not JSON", "{device", "--- SDK call SetDeviceInfo with JSON parse error"},
        {"no device member", R"({"id":"d1"})", "--- SDK call SetDeviceInfo with JSON parse error"},
        {"device is text", R"({"device":"d1"})",
         "--- SDK call SetDeviceInfo with JSON parse error"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        core.SetDeviceInfo(c.text);
        EXPECT_TRUE(logged(c.line));
        Device stored;
        // Checked after each row: a refused text must not leave a partly read device behind.
        EXPECT_FALSE(LoadDeviceFromStorage(stored));
    }

    clearLoggedLines();
    core.SetDeviceInfo(R"({"device":{"id":"dev-9","key":"k-secret-9"}})");
    EXPECT_FALSE(logged("pcsDeviceResponse")) << "the parameter is logged in debug mode only";
    // The success line names the id only. The key belongs to the storage, where it is checked
    // below, and not to the log.
    EXPECT_TRUE(logged(R"(--- SDK call SetDeviceInfo success, with device info: {"id":"dev-9"})"));
    Device stored;
    ASSERT_TRUE(LoadDeviceFromStorage(stored));
    EXPECT_EQ(stored.id, "dev-9");
    EXPECT_EQ(stored.key, "k-secret-9");

    ASSERT_TRUE(reInit(1));
    onNetThread([] {}); // whatever init posted has run
    clearLoggedLines();
    core.SetDeviceInfo(R"({"device":{"id":"dev-10","key":"k-secret-10"}})");
    // In debug mode the parameter is logged with the key masked, one x for each character:
    // "k-secret-10" has 11 characters and becomes 11 times x.
    EXPECT_TRUE(logged(
        R"(--- SDK call SetDeviceInfo with parameter pcsDeviceResponse: {"device":{"id":"dev-10","key":"xxxxxxxxxxx"}})"));
    // The common start of both keys is searched in all lines, so a key that slipped through in any
    // other message would be found too.
    for (const std::string &line : loggedLines())
        EXPECT_EQ(line.find("k-secret"), std::string::npos) << line;
    ASSERT_TRUE(LoadDeviceFromStorage(stored));
    // The masking touches the logged copy only; the stored key has to be the real one.
    EXPECT_EQ(stored.key, "k-secret-10");
}

// ---- SetUserInfoLoginByPelv -----------------------------------------------------------------

TEST_F(SettersTest, AGamesOwnLoginIsReportedBeforeTheCallReturns)
{
    onNetThread([] {}); // whatever init posted has run
    ClearStoredDevice();
    const std::string reply
        = R"({"code":0,"user":{"id":"7001","token":"pelv-token-7001","login_type":1,"nickname":"Nick",)"
          R"("login_channel":"orlimar","pc_ext_info":{"src_client_type":5},"need_aas":true,)"
          R"("realname_status":3,"mobile_bind_status":2,"client_username":"acc7001"}})";
    // The structure holds plain pointers into `reply`, so `reply` must stay alive and unchanged as
    // long as `info` is used.
    Tolv::CTolv_Interface::structUserResponseInfo info{reply.c_str(), "typed-7001", false};

    // A refusal has to log its reason and leave neither a report nor a current user. Because the
    // report list must be empty, all refusals have to run before the first successful login.
    const auto refused
        = [&](const char *name, const Tolv::CTolv_Interface::structUserResponseInfo *given,
              const char *line) {
              SCOPED_TRACE(name);
              clearLoggedLines();
              core.SetUserInfoLoginByPelv(given);
              EXPECT_TRUE(logged(line));
              EXPECT_TRUE(reporter.reports.empty());
              User current;
              EXPECT_FALSE(GetCurrentUser(current));
          };
    refused("null", nullptr, "--- SDK call SetUserInfoLoginByPelv with null pointer");
    // The content is valid here and only the stored device is absent, so this shows a check of its
    // own, apart from the parsing.
    refused("no device", &info,
            "--- SDK call SetUserInfoLoginByPelv with Device Info not initialize yet!");
    // The role's own device, which the requests after a later init accept.
    onNetThread([&] { device = RequestGamesDevicesInitPelvDevice().device; });
    ASSERT_FALSE(device.id.empty());
    ASSERT_TRUE(SaveDevice(device));
    // With a device stored, the calls from here on get past the device check and fail on their
    // content. A null text, a text that is no JSON and a reply without a user are logged with the
    // same line.
    Tolv::CTolv_Interface::structUserResponseInfo bad{"{user", "typed", false};
    refused("not JSON", &bad, "--- SDK call SetUserInfoLoginByPelv with JSON parse error");
    Tolv::CTolv_Interface::structUserResponseInfo noUser{R"({"code":0})", "typed", false};
    refused("no user", &noUser, "--- SDK call SetUserInfoLoginByPelv with JSON parse error");
    Tolv::CTolv_Interface::structUserResponseInfo nulls{nullptr, nullptr, false};
    refused("null texts", &nulls, "--- SDK call SetUserInfoLoginByPelv with JSON parse error");

    // Draining first lets analytics calls that are still under way arrive, so they belong to the
    // starting count and not to the login below.
    drainUiThread();
    const std::size_t analytics = reporter.callsOf(25).size();
    clearLoggedLines();
    core.SetUserInfoLoginByPelv(&info);
    // Nothing is pumped between the call and this check. A report that was merely posted to the UI
    // thread would not be here yet.
    ASSERT_EQ(reporter.reports.size(), 1u) << "slot 1 came before the call returned";
    const LoginReport &report = reporter.reports[0];
    EXPECT_EQ(report.thread, std::this_thread::get_id());
    EXPECT_EQ(report.code, 0);
    EXPECT_EQ(report.uid, "7001");
    // The device id comes from the storage and not from the reply, which names no device.
    EXPECT_EQ(report.deviceId, device.id);
    EXPECT_EQ(report.token, "pelv-token-7001");
    EXPECT_EQ(report.type, "1");
    EXPECT_EQ(report.nickname, "Nick");
    EXPECT_EQ(report.loginChannel, "orlimar");
    // The reply holds an object here, and the report carries it as JSON text with a line feed at
    // the end.
    EXPECT_EQ(report.extInfo, "{\"src_client_type\":5}\n");
    EXPECT_EQ(report.isNeedAAS, 1);
    // The reply's status was 3: the report gives the game a 1 for it, not the number itself.
    EXPECT_EQ(report.realnameStatus, 1);
    EXPECT_EQ(report.mobileBindStatus, 2);
    EXPECT_EQ(report.loginMode, 6);
    EXPECT_EQ(report.rememberAccount, 0);
    EXPECT_EQ(report.rememberPassword, 0);
    EXPECT_EQ(report.uiLessLogin, 0);
    EXPECT_TRUE(report.platformNull);
    // The user is current as well by the time the call returns, so the game can go on with other
    // calls from inside or right after the report.
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.id, "7001");
    EXPECT_EQ(current.user_login_method, 1);
    EXPECT_TRUE(
        logged("--- SDK call SetUserInfoLoginByPelv success, with save password option: false"));
    EXPECT_FALSE(logged("pcsPelvResponse")) << "the parameters are logged in debug mode only";
    std::vector<User> remembered;
    LoadRecentUsers(remembered);
    EXPECT_TRUE(remembered.empty()) << "without bSavePwd nothing is remembered";
    drainUiThread();
    EXPECT_EQ(reporter.callsOf(25).size(), analytics) << "no analytics";

    // With bSavePwd and in debug mode: remembered under the typed name; no token in the log.
    ASSERT_TRUE(reInit(1));
    onNetThread([] {}); // whatever init posted has run
    // The same `info` is used again, so only the save option and the debug mode differ from the
    // login above.
    info.bSavePwd = true;
    clearLoggedLines();
    core.SetUserInfoLoginByPelv(&info);
    ASSERT_EQ(reporter.reports.size(), 2u);
    LoadRecentUsers(remembered);
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].id, "7001");
    EXPECT_EQ(remembered[0].user_typed_username, "typed-7001");
    EXPECT_TRUE(logged(
        "--- SDK call SetUserInfoLoginByPelv with parameter pcsUserTypedUserName: typed-7001"));
    EXPECT_TRUE(logged("--- SDK call SetUserInfoLoginByPelv with parameter bSavePwd: true"));
    // The token has 15 characters and is masked with as many x; the loop below checks that it
    // appears nowhere else in clear.
    EXPECT_TRUE(logged(R"("token":"xxxxxxxxxxxxxxx")"));
    EXPECT_TRUE(logged(R"("__user_typed_username":"typed-7001")"));
    for (const std::string &line : loggedLines())
        EXPECT_EQ(line.find("pelv-token-7001"), std::string::npos) << line;
}

// ---- Windows --------------------------------------------------------------------------------

// The signed-in game whose windows the tests open and close.
class SetterWindowsTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        // The user is cleared and the windows' pending work is drained while the fixture still
        // stands, so a late close does not run into the base tear-down.
        ClearCurrentUser();
        formtest::Drain();
        SignedInTest::TearDown();
    }
    // Closes the first shown window of type `Form` with `code` once it appears, after `inspect`
    // looked at it.
    template<class Form>
    void closeWhenShown(int code, std::function<void(Form &)> inspect = {})
    {
        // The modal calls block their caller, so this has to be armed before them; the timer then
        // fires inside the window's own event loop. It lives on the heap because it outlasts this
        // method, and whatever `inspect` refers to must last until it has run.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, code, inspect] {
            Form *form = formtest::ShownWindow<Form>();
            if (!form)
                return;
            // Stopped before `inspect` and CloseForm, as either could run events and let the timer
            // fire a second time for the same window.
            timer->stop();
            timer->deleteLater();
            if (inspect)
                inspect(*form);
            form->CloseForm(code);
        });
        // An interval of 0 fires on each pass of the event loop, so the window is found soon after
        // it is shown.
        timer->start(0);
    }
};

TEST_F(SetterWindowsTest, UserCenterOpensForASignedInUserAndTheLoginWindowOtherwise)
{
    core.UserCenter(1, 0);
    UserCenterForm *centre = formtest::ShownWindow<UserCenterForm>();
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(core.IsFormVisible());
    EXPECT_EQ(centre->GetWidget()->windowTitle(), QStringLiteral("TOLV_USER_CENTER"));
    core.UserCenter(1, 0);
    // The same pointer shows that the first window was kept, neither replaced nor reopened.
    EXPECT_EQ(formtest::ShownWindow<UserCenterForm>(), centre) << "nothing while a window is shown";
    centre->CloseForm(1);
    // The close finishes through the event loop. Going on too early would leave a window counted
    // as visible, and the calls below would open nothing.
    ASSERT_TRUE(formtest::WaitFor([&] { return !core.IsFormVisible(); }));

    ClearCurrentUser();
    {
        // The option holds only within this block, so the later call without a user can open the
        // login window again.
        formtest::ScopedIntOption store("tolv_option_from_dask_store", 1);
        clearLoggedLines();
        core.UserCenter(0, 8);
        EXPECT_TRUE(
            logged("call UserCenter without any user logged and is from dask store, not login"));
        EXPECT_EQ(core.GetFormStyle(), 8) << "the style is kept for the windows that follow";
        EXPECT_FALSE(core.IsFormVisible());
        EXPECT_EQ(formtest::ShownWindow<LoginForm>(), nullptr);
    }

    // No user is signed in at this point, yet the logged line is about the thread and no login
    // window opens.
    offUiThread([&] { core.UserCenter(1, 0); });
    EXPECT_TRUE(logged("UserCenter called off the init thread, no window opened"));
    EXPECT_FALSE(core.IsFormVisible());

    clearLoggedLines();
    core.UserCenter(1, 0);
    EXPECT_TRUE(logged("call UserCenter without any user logged, call login instead"));
    EXPECT_TRUE(core.IsFormVisible());
    LoginForm *login = nullptr;
    // The predicate also stores the form it finds, so `login` is set once the wait succeeds; the
    // assignment inside the condition is intended.
    ASSERT_TRUE(formtest::WaitFor([&] { return (login = formtest::ShownWindow<LoginForm>()); }));
    login->CloseForm(1);
    ASSERT_TRUE(formtest::WaitFor([&] { return !core.IsFormVisible(); }));
}

TEST_F(SetterWindowsTest, TheConfirmationBoxAnswersWhetherThePlayerConfirmed)
{
    const struct
    {
        const char *name;
        std::u16string cancel;
        // The name of the control that ends the box. Closing it by "closebtn" counts as not
        // confirmed, just like "cancel".
        QString button;
        bool confirmed;
    } cases[] = {
        {"confirm", u"下次再说", QStringLiteral("ok"), true},
        {"cancel", u"下次再说", QStringLiteral("cancel"), false},
        {"one button", u"", QStringLiteral("ok"), true},
        {"closed", u"下次再说", QStringLiteral("closebtn"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> answer;
        // The callback writes to a local of this round, so the round must not end before the
        // answer has come; the wait further down takes care of that.
        core.ShowConfirmBox(u"账号信息尚未完善", c.cancel, u"立刻设置",
                            [&](bool confirmed) { answer = confirmed; });
        // The box is open and the call has returned: the game's loop runs on.
        CNoticeWnd *box = formtest::ShownWindow<CNoticeWnd>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(gameWindow.isEnabled()) << "the box holds the game's window";
        tkit::PumpPostedMessages(0);
        EXPECT_FALSE(answer.has_value()) << "no answer before the player's";
        // The control's text carries markup, so the tags are removed before it is compared with
        // the plain message.
        EXPECT_EQ(StripMarkupTags(box->GetPaintManager().FindControl(QStringLiteral("msg"))->GetText()),
                  QStringLiteral("账号信息尚未完善"));
        box->GetPaintManager().FindControl(c.button)->Activate();
        // The answer is delivered through the event loop, not from inside Activate, so it has to
        // be pumped for. By then the game's window is enabled again and the box is gone.
        ASSERT_TRUE(pump([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.confirmed);
        EXPECT_TRUE(gameWindow.isEnabled());
        EXPECT_EQ(formtest::ShownWindow<CNoticeWnd>(), nullptr);
    }

    std::optional<bool> offThread;
    offUiThread([&] { core.ShowConfirmBox(u"x", u"", u"确定", [&](bool c) { offThread = c; }); });
    // Off the init thread the callback gets false before ShowConfirmBox returns. Nothing is pumped
    // here, so a posted answer would not have arrived, and a caller is never left without one.
    EXPECT_EQ(offThread, std::optional<bool>(false));
    EXPECT_TRUE(logged("ShowConfirmBox called off the init thread, no window opened"));
}

TEST_F(SetterWindowsTest, PumpMessagesReturnsWhileTheConfirmationBoxIsOpen)
{
    std::optional<bool> answer;
    core.ShowConfirmBox(u"账号信息尚未完善", u"", u"确定", [&](bool c) { answer = c; });
    CNoticeWnd *box = formtest::ShownWindow<CNoticeWnd>();
    ASSERT_NE(box, nullptr);
    // The game's own work posted to its thread runs while the box is open.
    bool gameTaskRan = false;
    // The task can run only if control is back with the game's loop. It has to finish while the
    // box is still open and unanswered, which the two checks after the wait confirm.
    ASSERT_TRUE(core.PostToUiThread([&] { gameTaskRan = true; }));
    ASSERT_TRUE(pump([&] { return gameTaskRan; }));
    EXPECT_FALSE(answer.has_value());
    EXPECT_NE(formtest::ShownWindow<CNoticeWnd>(), nullptr);
    box->GetPaintManager().FindControl(QStringLiteral("ok"))->Activate();
    ASSERT_TRUE(pump([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

TEST_F(SetterWindowsTest, TheSignOutNoticeIsTheConfirmationBoxWithOneButtonAndSignsOutAfterIt)
{
    core.ShowMessageAndLogout("登录已失效");
    CNoticeWnd *box = formtest::ShownWindow<CNoticeWnd>();
    ASSERT_NE(box, nullptr);
    // The notice passes an empty cancel text, and the box hides the button for it.
    EXPECT_FALSE(box->GetPaintManager().FindControl(QStringLiteral("cancel"))->IsVisible());
    // Drained first, so that a sign-out posted too early would already be in the list when it is
    // checked.
    drainUiThread();
    EXPECT_TRUE(game.callsOf(2).empty()) << "signed in until the player closes the box";
    box->GetPaintManager().FindControl(QStringLiteral("ok"))->Activate();
    // The sign-out comes only after the button has been used, and it brings the user's id to slot
    // 2 exactly once.
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    ASSERT_EQ(game.callsOf(2).size(), 1u);
    EXPECT_EQ(game.callsOf(2)[0].arguments, std::vector<std::string>{user.id});
    User after;
    EXPECT_FALSE(GetCurrentUser(after));
}

TEST_F(SetterWindowsTest, AnAnswerAfterReleaseIsDropped)
{
    std::optional<bool> answer;
    core.ShowConfirmBox(u"账号信息尚未完善", u"", u"确定", [&](bool c) { answer = c; });
    CNoticeWnd *box = formtest::ShownWindow<CNoticeWnd>();
    ASSERT_NE(box, nullptr);
    // The release happens while the box is open. The box stays on the screen and its button still
    // works, but its answer belongs to a session that has ended.
    core.Release();
    ASSERT_TRUE(init(0)) << "the answer must not reach the next session either";
    box->GetPaintManager().FindControl(QStringLiteral("ok"))->Activate();
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<CNoticeWnd>() == nullptr; }));
    // After the box has closed, the queue is emptied once more; only then does a missing answer
    // mean that it was dropped and not merely late.
    drainUiThread();
    EXPECT_FALSE(answer.has_value());
}

TEST_F(SetterWindowsTest, TheToastOpensOverTheGameWindowWithoutDisablingIt)
{
    core.ShowToast(u"已复制");
    ToastForm *toast = formtest::ShownWindow<ToastForm>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetWidget()->windowTitle(), QStringLiteral("TOLV_TOAST_FORM"));
    EXPECT_EQ(toast->GetParentHandle(), gameWindow.Handle());
    EXPECT_EQ(toast->GetPaintManager().FindControl(QStringLiteral("text"))->GetText(),
              QStringLiteral("已复制"));
    // This is the difference from the confirmation box, which disables the game's window while it
    // is open.
    EXPECT_TRUE(gameWindow.isEnabled());
    toast->CloseForm(0);
    formtest::Drain();

    offUiThread([&] { core.ShowToast(u"x"); });
    EXPECT_TRUE(logged("ShowToast called off the init thread, no window opened"));
    // Drained before the check, so both the first toast's close and a toast wrongly posted by the
    // other thread would have taken effect.
    formtest::Drain();
    EXPECT_EQ(formtest::ShownWindow<ToastForm>(), nullptr);
}

TEST_F(SetterWindowsTest, TestEntriesRunTheirWindowsModallyOnTheCallingThread)
{
    QString texts;
    // Armed before the call below, which does not return until the notice has been closed.
    closeWhenShown<NoticeForm>(NoticeForm::kLeft, [&](NoticeForm &form) {
        CPaintManagerUI &pm = form.GetPaintManager();
        // Each text is followed by a bar, so the three controls give a string that ends in one. It
        // is still empty if the window was never inspected.
        for (const char *name : {"msg", "left", "right"})
            texts += pm.FindControl(QLatin1String(name))->GetText() + QLatin1Char('|');
        EXPECT_EQ(form.GetParentHandle(), gameWindow.Handle());
    });
    // A null parent is accepted; the inspection above expects the game's own window as the parent
    // in that case.
    core.TestNoticeForm(nullptr);
    EXPECT_EQ(texts, QStringLiteral("测试|确定|取消|"))
        << "the notice closed before the call returned";

    QString title;
    closeWhenShown<AASRuleDetailsForm>(1, [&](AASRuleDetailsForm &form) {
        title = form.GetWidget()->windowTitle();
        EXPECT_EQ(form.GetParentHandle(), gameWindow.Handle());
    });
    core.TestAasRules(nullptr);
    EXPECT_EQ(title, QStringLiteral("TOLV_AAS_RULE_DETAILS_FORM"));
    // Slot 24 is reached through the UI thread's queue, so the modal call's return alone does not
    // guarantee that it has been told.
    drainUiThread();
    ASSERT_EQ(game.callsOf(24).size(), 1u) << "the rule details told the game they closed";

    // Emptied so that the next comparison cannot pass on the title of the window before.
    title.clear();
    closeWhenShown<RealnameRegisterForm>(
        1, [&](RealnameRegisterForm &form) { title = form.GetWidget()->windowTitle(); });
    core.TestRealnameForm("请实名", nullptr);
    EXPECT_EQ(title, QStringLiteral("TOLV_REALNAME_REGISTER_FORM"));
    EXPECT_TRUE(game.callsOf(2).empty()) << "an unforced registration logs nobody out";

    // The names double as the start of the expected log line, so each must match its entry
    // exactly. The second halves are run on a thread of their own and must return without opening
    // a modal window, or the join would never end.
    for (const auto &entry : std::vector<std::pair<const char *, std::function<void()>>>{
             {"TestNoticeForm",
              [&] {
                  core.TestNoticeForm("x");
              }},
             {"TestAasRules",
              [&] {
                  core.TestAasRules("x");
              }},
             {"TestAasAlert",
              [&] {
                  core.TestAasAlert("x");
              }},
             {"TestRealnameForm", [&] {
                  core.TestRealnameForm("x", "y");
              }}}) {
        SCOPED_TRACE(entry.first);
        clearLoggedLines();
        offUiThread(entry.second);
        EXPECT_TRUE(
            logged(std::string(entry.first) + " called off the init thread, no window opened"));
    }
    // The queue is emptied before looking for windows, so one that was posted to the UI thread
    // instead of refused would be found.
    formtest::Drain();
    EXPECT_EQ(formtest::ShownWindow<NoticeForm>(), nullptr);
    EXPECT_EQ(formtest::ShownWindow<AASRuleDetailsForm>(), nullptr);
    EXPECT_EQ(formtest::ShownWindow<RealnameRegisterForm>(), nullptr);
}

} // namespace
