// The bind window against the bind-mobile service: the first page each binding state gives, and
// the flows through the pages to the result the host hears, on the kit's manual timers.
#include "BindTestSupport.h"

#include "bind_notice_form.h"


namespace {

using namespace Tolv_DuiLib;

// The service writes a number as country code, dash, digits. Pages take the digits alone and the
// form adds the code, so typing kNewNumber must put kNewWire on the wire. Tests that type the old
// number use "13800001111" for kBound.
constexpr char kBound[] = "86-13800001111";
constexpr char kNewNumber[] = "13900002222";
constexpr char kNewWire[] = "86-13900002222";

// Steps shared by the tests. Controls are found by page index and name, because a name such as
// "getsmsbtn" occurs on several pages. The helpers that assert return void, as gtest's ASSERT
// macros need, and a failure leaves just the helper. Callers therefore wrap them in
// ASSERT_NO_FATAL_FAILURE, or the test would run on against the wrong page.
class BindFormTest : public BindTest
{
protected:
    // A host that can verify faces. The role-upgrade page and the "mobileinvalidbtn" button are
    // expected with these parameters and absent with the defaults.
    static Tolv::BindMobileOpenParams withFace()
    {
        Tolv::BindMobileOpenParams params;
        params.face_verify_available = true;
        return params;
    }
    // Selection of the small tab layout around a code button: 0 shows the button, 1 the countdown.
    // The cast is unchecked, so the name must belong to a tab layout on that page.
    int codeTab(int tab, const char *name)
    {
        return static_cast<CTabLayoutUI *>(onPage(tab, name))->GetCurSel();
    }
    // Sends a code from a page and waits for its countdown to start.
    void getCode(int tab, const char *button, const char *codeTabName)
    {
        click(tab, button);
        ASSERT_TRUE(pump([&] { return codeTab(tab, codeTabName) == 1; }));
    }
    // On page 7 (or 13): the new number, its code from the service, and the bind.
    void linkNewNumber(int tab = BindForm::kTabBindToSms)
    {
        // The order matters: without a number the code button is refused, and sentCode has a code
        // to read only after getCode has seen the countdown start. The 1 is the send_type this
        // page uses, so a code sent for another purpose is not picked up.
        type(tab, "mobilenumedit", QString::fromLatin1(kNewNumber));
        ASSERT_NO_FATAL_FAILURE(getCode(tab, "getsmsbtn", "getsmstab"));
        type(tab, "getsmsedit", QString::fromStdString(sentCode(kNewWire, 1)));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(tab, "bindtosmsbtn"));
    }
    void waitForTab(int tab)
    {
        // Two waits, since a page can be selected while the throbber is still up. The streamed
        // index tells which page was showing when the wait gave up.
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == tab; })) << mainTab()->GetCurSel();
        ASSERT_TRUE(pump([&] { return !find("throbber")->IsVisible(); }));
    }
    // For toasts that follow a service reply. Where the click itself raises the toast, the tests
    // call toastShows directly without pumping.
    void waitForToast(const QString &text)
    {
        ASSERT_TRUE(pump([&] { return toastShows(text); }))
            << find("toasttext")->GetText().toStdString();
    }
    // Reads the newest recorded request, so at least one such call must already have been made.
    std::string lastScene(const char *call) { return param(calls(call).last(), "scene"); }
};

// Each row sets up a binding state, opens the window in a scene and checks the first page, one of
// its controls, and the result of closing without doing anything. The row order has no meaning, as
// each row writes its full state and opens its own window.
TEST_F(BindFormTest, TheBindingStateChoosesTheFirstPage)
{
    const QJsonObject upgrade{{QStringLiteral("role_upgrade"), 1}};
    const struct
    {
        const char *name;
        int scene;
        QJsonObject state;
        QJsonObject config;
        bool fromUserCenter;
        int tab;
        // Result code, then bind status, in the order the host's finish callback gets them.
        // Closing on a status page gives {0, 1}; closing on a page that still asks for something
        // gives {1, 0}, even when a number is already bound.
        std::pair<int, int> result; // when closed at once
        const char *label;          // a control of the page
        QString text;
    } cases[] = {
        {"login_type 7",
         1,
         {{"bound", kBound}, {"login_type", 7}},
         {},
         false,
         BindForm::kTabStatusFixed,
         {0, 1},
         "statusnoupdatemobilelabel",
         "138****1111"},
        {"role upgrade",
         1,
         {{"bound", kBound}, {"user_bind_status", 3}},
         upgrade,
         false,
         BindForm::kTabUpgrade,
         {1, 0},
         "currentbindmobile",
         "当前关联手机号：138****1111"},
        {"previous number",
         1,
         {{"history", "852-55551234"}},
         {},
         false,
         BindForm::kTabTwoButtons,
         {1, 0},
         "mobiletext",
         "曾用手机号：+852 5555****"},
        {"nothing bound",
         1,
         {},
         {},
         false,
         BindForm::kTabBindToSms,
         {1, 0},
         "countrycodebtn",
         "+86"},
        {"current number",
         1,
         {{"bound", kBound}},
         {},
         false,
         BindForm::kTabTwoButtons,
         {1, 0},
         "mobiletext",
         "当前关联手机号：138****1111"},
        {"force update",
         4,
         {{"bound", "852-55551234"}},
         {},
         false,
         BindForm::kTabVerifyBound,
         {1, 0},
         "ctcodelabel",
         "+852"},
        {"update by full number",
         2,
         {{"bound", kBound}},
         {{"verify_type", 1}},
         false,
         BindForm::kTabVerifyBound,
         {1, 0},
         "mobiletext",
         "当前关联的手机号是138****1111"},
        {"update by SMS",
         2,
         {{"bound", kBound}},
         {},
         false,
         BindForm::kTabSmsNext,
         {1, 0},
         "fixedmobilelabel",
         "当前手机号：138****1111"},
        {"status",
         3,
         {{"bound", "852-55551234"}},
         {},
         false,
         BindForm::kTabStatus,
         {0, 1},
         "boundmobilelabel",
         "+852 5555****"},
        {"status from the user centre",
         3,
         {{"bound", kBound}, {"need_reverify_bound_mobile", 1}},
         {},
         true,
         BindForm::kTabStatus,
         {0, 1},
         "boundmobilelabel",
         "138****1111"},
        {"status to verify again",
         3,
         {{"bound", kBound}, {"need_reverify_bound_mobile", 1}},
         {},
         false,
         BindForm::kTabTwoButtons,
         {1, 0},
         "mobiletext",
         "当前关联手机号：138****1111"},
        {"login update",
         5,
         {},
         {},
         false,
         BindForm::kTabLoginUpdate,
         {1, 0},
         "countrycodebtn",
         "+86"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows name just the keys they change. All five defaults go in first and insert replaces a
        // key already present, so nothing carries over from the row before. For "role upgrade" the
        // service gets the bound number and user_bind_status 3, with history "" and login_type 1
        // from the defaults.
        QJsonObject state{{"bound", ""},
                          {"history", ""},
                          {"login_type", 1},
                          {"need_reverify_bound_mobile", 0},
                          {"user_bind_status", 0}};
        for (auto it = c.state.begin(); it != c.state.end(); ++it)
            state.insert(it.key(), it.value());
        bindState(state);
        QJsonObject config{{"role_upgrade", 0}, {"verify_type", 0}};
        for (auto it = c.config.begin(); it != c.config.end(); ++it)
            config.insert(it.key(), it.value());
        bindConfig(config);
        // Face verification is offered in every row, so the upgrade page is kept away from the
        // other rows by their state and config and not by a missing ability of the host.
        Tolv::BindMobileOpenParams params = withFace();
        params.from_user_center = c.fromUserCenter;
        // The comparison at the end of the round is with a list of exactly one result, so results
        // of earlier rows must go first.
        callback.finishes.clear();
        ASSERT_NO_FATAL_FAILURE(open(c.scene, c.tab, params));
        // Shows the masking too. A mainland number loses its code and its middle four digits:
        // "86-13800001111" becomes "138****1111". Another region keeps the code and loses the last
        // four: "852-55551234" becomes "+852 5555****".
        EXPECT_EQ(textOn(c.tab, c.label), c.text);
        EXPECT_TRUE(onPage(c.tab, c.label)->IsVisible());
        shot(QStringLiteral("BindForm_first_page_%1")
                 .arg(QString::fromLatin1(c.name).replace(' ', '_')));
        // The result is checked after closing, and the one-element list also proves that the host
        // hears it once.
        closeWindow();
        EXPECT_EQ(callback.finishes, (std::vector<std::pair<int, int>>{c.result}));
    }
}

// The opening query still carries "VERIFY", because the upgrade is known only from its reply. The
// update sent after the face check carries "UPGRADEUPDATE".
TEST_F(BindFormTest, TheRoleUpgradeSendsItsOwnSceneFromThenOn)
{
    bindState({{"bound", kBound}, {"user_bind_status", 3}});
    bindConfig({{"role_upgrade", 1}});
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabUpgrade, withFace()));
    EXPECT_EQ(lastScene("query_v2"), "VERIFY");
    click(14, "verifybtn");
    // The form asks the host for the face check and then waits behind its mask. The test plays the
    // host: it answers through the stored function, handing back the context that came with the
    // request.
    ASSERT_EQ(callback.faceScenes, (std::vector<std::string>{"role_upgrade"}));
    EXPECT_TRUE(find("formmask")->IsVisible());
    // Code 0 means success, and the last argument is the ticket, which must reach the service
    // unchanged as face_ticket.
    callback.faceDone(callback.faceContext, 0, "", "face-1");
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabBindToSms));
    EXPECT_FALSE(find("formmask")->IsVisible());
    EXPECT_EQ(lastScene("update"), "UPGRADEUPDATE");
    EXPECT_EQ(param(calls("update").last(), "bind_type"), "7");
    EXPECT_EQ(param(calls("update").last(), "face_ticket"), "face-1");
    EXPECT_TRUE(find("backbtn")->IsVisible());
}

// Same state and config as the upgrade test; only the host's face ability is left out. The bound
// number then leads to the ordinary confirm page, so a user is not sent to a page whose one proof
// the host cannot give.
TEST_F(BindFormTest, WithoutFaceVerificationTheUpgradeDoesNotApply)
{
    bindState({{"bound", kBound}, {"user_bind_status", 3}});
    bindConfig({{"role_upgrade", 1}});
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabTwoButtons));
}

TEST_F(BindFormTest, AFailedQueryOffersARetryThatRepeatsOnlyTheQuery)
{
    // The body is valid JSON with an error code, so it counts as an answer and causes no second
    // attempt. Its msg is what the retry page shows.
    server.script("GET", QByteArray(kBindPath) + "query_v2",
                  reply(200, R"({"code":5001,"msg":"服务繁忙"})"));
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabRetry));
    EXPECT_EQ(textOn(1, "retrytext"), QStringLiteral("服务繁忙"));
    shot(QStringLiteral("BindForm_retry"));
    click(1, "retrybtn");
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabBindToSms));
    // One config and two queries in all: the config that loaded the first time is kept, and the
    // retry button repeats the step that failed.
    EXPECT_EQ(calls("config").size(), 1);
    EXPECT_EQ(calls("query_v2").size(), 2);
}

TEST_F(BindFormTest, AFailedConfigIsLoadedAgainOnRetry)
{
    // A body that is not JSON can make the call try once more by itself. Two bad replies cover
    // both attempts; with a single one, the second attempt could succeed and the retry page would
    // never show.
    server.script("GET", QByteArray(kBindPath) + "config", reply(200, "<html></html>"), 2);
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabRetry));
    EXPECT_EQ(textOn(1, "retrytext"), QStringLiteral("数据解析失败"));
    // The config comes before the query, so a failed config must stop the sequence there.
    EXPECT_TRUE(calls("query_v2").isEmpty());
    click(1, "retrybtn");
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabBindToSms));
    // A lower bound, because the number of requests in the first load depends on whether the
    // second attempt was made.
    EXPECT_GE(calls("config").size(), 2);
}

TEST_F(BindFormTest, LinkingANumberEndsOnTheDonePage)
{
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    ASSERT_NO_FATAL_FAILURE(linkNewNumber());
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabDone));
    EXPECT_EQ(textOn(12, "mobiletextlabel"), QStringLiteral("139****2222"));
    EXPECT_EQ(textOn(12, "togame"), QStringLiteral("返回游戏"));
    // The host gets the masked number with its country code, while the page shows it without
    // "86-". The full number goes to the service alone.
    EXPECT_EQ(callback.bound, (std::vector<std::string>{"86-139****2222"}));
    const DevServer::Request update = calls("update").last();
    EXPECT_EQ(param(update, "bind_type"), "2");
    // sub_flow is "1" for a first link like this. The tests that verify an old number or a face
    // beforehand expect "3".
    EXPECT_EQ(param(update, "sub_flow"), "1");
    EXPECT_EQ(param(update, "mobile_num"), kNewWire);
    shot(QStringLiteral("BindForm_done"));
    click(12, "togame");
    // The window goes away through the event loop, so the test pumps until it is gone before
    // reading the result.
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<BindForm>() == nullptr; }));
    EXPECT_EQ(callback.finishes, (std::vector<std::pair<int, int>>{{0, 1}}));
}

// Full-width digits are not ASCII and take three bytes each in UTF-8, so a conversion through
// Latin-1 or the system code page would damage them. They are not a code the service sent, so the
// bind is refused, which shows that the text was passed on without being turned into "1234".
TEST_F(BindFormTest, SmsCodesTravelAsUtf8FromBothBindPages)
{
    const struct
    {
        const char *name;
        int scene;
        int tab;
    } cases[] = {{"bind page", 1, BindForm::kTabBindToSms},
                 {"login update page", 5, BindForm::kTabLoginUpdate}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(c.scene, c.tab));
        type(c.tab, "mobilenumedit", QString::fromLatin1(kNewNumber));
        type(c.tab, "getsmsedit", QStringLiteral("１２३४"));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(c.tab, "bindtosmsbtn"));
        // Compares bytes with the literal, so this source must be compiled with UTF-8 as its
        // execution character set.
        EXPECT_EQ(param(calls("update").last(), "sms_code"), "１２३४");
        ASSERT_NO_FATAL_FAILURE(waitForToast(QStringLiteral("验证码错误")));
        closeWindow();
    }
}

// The inputs are checked in order, number before code: with both empty the bind button complains
// about the number, and about the code once a number is there.
TEST_F(BindFormTest, EmptyInputsAreRefusedBeforeAnyRequest)
{
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    click(7, "getsmsbtn");
    EXPECT_TRUE(toastShows(QStringLiteral("请输入手机号码")));
    click(7, "bindtosmsbtn");
    EXPECT_TRUE(toastShows(QStringLiteral("请输入手机号码")));
    type(7, "mobilenumedit", QString::fromLatin1(kNewNumber));
    click(7, "bindtosmsbtn");
    EXPECT_TRUE(toastShows(QStringLiteral("请输入验证码")));
    shot(QStringLiteral("BindForm_toast"));
    // Pending work is run before the two checks, since a request still on its way would otherwise
    // be missed.
    drainUiThread();
    EXPECT_TRUE(calls("send_sms").isEmpty());
    EXPECT_TRUE(calls("update").isEmpty());

    // The timers move only when advanced, so taking the screenshot uses up no time. The last toast
    // was raised at 0: it is still there at 1999 ms and gone at 2000 ms.
    timers.Advance(1999);
    EXPECT_TRUE(find("toastcontainer")->IsVisible());
    timers.Advance(1);
    EXPECT_FALSE(find("toastcontainer")->IsVisible()) << "the toast hides after 2 s";
    // Raises the toast again, as the first one has already timed out.
    click(7, "bindtosmsbtn");
    clickShared("toasttext");
    EXPECT_FALSE(find("toastcontainer")->IsVisible()) << "a click hides it at once";
}

TEST_F(BindFormTest, TheCountdownRunsSixtyStepsThenBringsTheButtonBack)
{
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    EXPECT_TRUE(onPage(7, "getsmsbtn")->IsVisible());
    EXPECT_FALSE(onPage(7, "getsmscountdownlabel")->IsVisible());
    type(7, "mobilenumedit", QString::fromLatin1(kNewNumber));
    ASSERT_NO_FATAL_FAILURE(getCode(7, "getsmsbtn", "getsmstab"));
    // Button and countdown sit on different tabs of "getsmstab", so showing one hides the other.
    EXPECT_FALSE(onPage(7, "getsmsbtn")->IsVisible());
    EXPECT_EQ(param(calls("send_sms").last(), "mobile_num"), kNewWire);
    EXPECT_EQ(param(calls("send_sms").last(), "send_type"), "1");
    EXPECT_EQ(param(calls("send_sms").last(), "use_type"), "1");
    EXPECT_EQ(textOn(7, "getsmscountdownlabel"), QStringLiteral("60s"));
    timers.Advance(1000);
    EXPECT_EQ(textOn(7, "getsmscountdownlabel"), QStringLiteral("59s"));
    // One second has passed and the label reads 59s; 58 more bring it to 1s, with the countdown
    // still selected. The 60th second shows no "0s" but goes straight back to the button.
    timers.Advance(58000);
    EXPECT_EQ(textOn(7, "getsmscountdownlabel"), QStringLiteral("1s"));
    EXPECT_EQ(codeTab(7, "getsmstab"), 1);
    timers.Advance(1000);
    EXPECT_EQ(codeTab(7, "getsmstab"), 0);
    EXPECT_TRUE(onPage(7, "getsmsbtn")->IsVisible());
}

// The reply to the update carries the "link" object, and its verify_type picks the page: 3 asks
// for no proof, 1 for the full old number, 2 for a code sent to it. Declining the offer must not
// undo the link, so the window still finishes with {0, 1}.
TEST_F(BindFormTest, AnUpdateReplyMayOfferMovingTheOtherGames)
{
    const struct
    {
        const char *name;
        int verifyType;
        int tab;
    } cases[] = {{"no proof", 3, BindForm::kTabUpdateGames},
                 {"the full old number", 1, BindForm::kTabUpdateGamesVerify},
                 {"an SMS to the old number", 2, BindForm::kTabUpdateGamesVerifySms}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bindState({{"bound", ""},
                   {"history", kBound},
                   {"link", QJsonObject{{"need_guide_update", 1},
                                        {"unique_history_mask_mobile_num", "86-138****1111"},
                                        {"verify_type", c.verifyType},
                                        {"update_ticket", "ut-1"}}}});
        ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabTwoButtons));
        click(4, "leftbtn");
        // Read without waiting: the left button changes the page within the click and needs no
        // request.
        ASSERT_EQ(mainTab()->GetCurSel(), BindForm::kTabBindToSms);
        ASSERT_NO_FATAL_FAILURE(linkNewNumber());
        ASSERT_NO_FATAL_FAILURE(waitForTab(c.tab));
        EXPECT_TRUE(textOn(c.tab, "textlabel").contains(QStringLiteral("原手机号为138****1111")));
        // The number is already linked at this point, so there is no way back to the page that
        // linked it.
        EXPECT_FALSE(find("backbtn")->IsVisible());
        shot(QStringLiteral("BindForm_update_games_%1").arg(c.verifyType));
        click(c.tab, "noupdatebtn");
        EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabDone);
        EXPECT_TRUE(calls("update_bound_games").isEmpty());
        // The callback's lists keep growing over the rows, hence back() and not a comparison of
        // the whole list.
        EXPECT_EQ(callback.bound.back(), "86-139****2222");
        closeWindow();
        EXPECT_EQ(callback.finishes.back(), std::make_pair(0, 1));
    }
}

TEST_F(BindFormTest, UpdatingTheOtherGamesSendsWhatThePageProves)
{
    const struct
    {
        const char *name;
        int verifyType;
        int tab;
        // "<absent>" is what param gives for a parameter that was not sent. An unused proof must
        // be left out of the request, which is not the same as sending it empty.
        std::string history;
        bool sms;
    } cases[]
        = {{"only the ticket", 3, BindForm::kTabUpdateGames, "<absent>", false},
           {"a mainland old number", 1, BindForm::kTabUpdateGamesVerify, kBound, false},
           {"the old number's code", 2, BindForm::kTabUpdateGamesVerifySms, "<absent>", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bindState({{"bound", kBound},
                   {"link", QJsonObject{{"need_guide_update", 1},
                                        {"unique_history_mask_mobile_num", "86-138****1111"},
                                        {"verify_type", c.verifyType},
                                        {"update_ticket", "ut-1"}}}});
        // With verify_type 1 the update scene starts on the page that asks for the full old
        // number. This is the config's own verify_type, separate from the one inside "link" that
        // later picks the games page.
        bindConfig({{"verify_type", 1}});
        ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneUpdate, BindForm::kTabVerifyBound));
        type(8, "mobileedit", QStringLiteral("13800001111"));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(8, "nextbtn"));
        // Typed as bare digits, checked in wire form: the page puts "86-" in front before sending.
        EXPECT_EQ(param(calls("check_bound_mobile").last(), "mobile_num"), kBound);
        ASSERT_EQ(mainTab()->GetCurSel(), BindForm::kTabBindToSms);
        ASSERT_NO_FATAL_FAILURE(linkNewNumber());
        ASSERT_NO_FATAL_FAILURE(waitForTab(c.tab));
        EXPECT_EQ(param(calls("update").last(), "sub_flow"), "3");
        // The old number verified on page 8 is remembered and goes along with the new one.
        EXPECT_EQ(param(calls("update").last(), "prev_mobile_num"), kBound);
        if (c.tab == BindForm::kTabUpdateGamesVerify) {
            // A mainland number needs no country code label here, yet the history_mobile_num that
            // is sent still has its "86-".
            EXPECT_FALSE(onPage(c.tab, "ctcodelabel")->IsVisible());
            type(c.tab, "mobileedit", QStringLiteral("13800001111"));
        }
        if (c.sms) {
            ASSERT_NO_FATAL_FAILURE(getCode(c.tab, "getsmsbtn", "getsmstab"));
            // The code goes to the old number with send type 4. The earlier code for the new
            // number had type 1, and the two cannot stand in for each other.
            type(c.tab, "getsmsedit", QString::fromStdString(sentCode(kBound, 4)));
        }
        ASSERT_NO_FATAL_FAILURE(clickAndWait(c.tab, "doupdatebtn"));
        ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabDone));
        EXPECT_TRUE(toastShows(QStringLiteral("已将关联游戏更新为新手机号")));
        const DevServer::Request games = calls("update_bound_games").last();
        EXPECT_EQ(param(games, "update_ticket"), "ut-1");
        EXPECT_EQ(param(games, "history_mobile_num"), c.history);
        // Compares two truth values: sms_code is present exactly in the row that proves the number
        // by SMS.
        EXPECT_EQ(param(games, "sms_code") != "<absent>", c.sms);
        closeWindow();
    }
}

// The right button first tries to confirm without a code. With sms_first set the service refuses,
// and the form turns to the SMS page and confirms again with another bind_type: 6 then 5 for the
// current number, 3 then 4 for the previous one.
TEST_F(BindFormTest, ConfirmingANumberMayNeedItsCodeFirst)
{
    const struct
    {
        const char *name;
        QJsonObject state;
        std::string confirmType;
        int code;
        QString label;
        int sendType;
        std::string number;
        std::string bindType;
    } cases[] = {
        {"current number, 3009",
         {{"bound", kBound}, {"sms_first", true}},
         "6",
         3009,
         "当前手机号：138****1111",
         2,
         kBound,
         "5"},
        {"previous number, 3004",
         {{"history", "86-13700003333"}, {"sms_first", true}},
         "3",
         3004,
         "曾用手机号：137****3333",
         3,
         "86-13700003333",
         "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject state{{"bound", ""}, {"history", ""}};
        for (auto it = c.state.begin(); it != c.state.end(); ++it)
            state.insert(it.key(), it.value());
        bindState(state);
        ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabTwoButtons));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(4, "rightbtn"));
        EXPECT_EQ(param(calls("update").last(), "bind_type"), c.confirmType);
        // The refusal is handled as a change of page, not as an error, so the expected page is the
        // SMS page and not a toast on page 4.
        ASSERT_EQ(mainTab()->GetCurSel(), BindForm::kTabSms);
        EXPECT_EQ(textOn(5, "fixedmobilelabel"), c.label);
        ASSERT_NO_FATAL_FAILURE(getCode(5, "sendsmsbtn", "sendsmstab"));
        EXPECT_EQ(param(calls("send_sms").last(), "send_type"), std::to_string(c.sendType));
        // The code is looked up by number and send type together: 2 for the current number, 3 for
        // the previous one.
        type(5, "fixedmobileedit", QString::fromStdString(sentCode(c.number, c.sendType)));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(5, "bindbtn"));
        EXPECT_EQ(param(calls("update").last(), "bind_type"), c.bindType);
        ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabDone));
        closeWindow();
        EXPECT_EQ(callback.finishes.back(), std::make_pair(0, 1));
    }
}

TEST_F(BindFormTest, VerifyingTheOldNumberResetsTheResultUntilTheNewOneIsLinked)
{
    bindState({{"bound", kBound}});
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneStatus, BindForm::kTabStatus));
    click(2, "changeboundmobilebtn");
    ASSERT_EQ(mainTab()->GetCurSel(), BindForm::kTabSmsNext);
    EXPECT_TRUE(find("backbtn")->IsVisible());
    // The host here offers no face verification, so the other way past the old number stays
    // hidden.
    EXPECT_FALSE(onPage(6, "mobileinvalidbtn")->IsVisible());
    // The back button retraces the pages and is hidden on the first one, where there is nothing to
    // return to.
    clickShared("backbtn");
    EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabStatus);
    EXPECT_FALSE(find("backbtn")->IsVisible());

    click(2, "changeboundmobilebtn");
    ASSERT_NO_FATAL_FAILURE(getCode(6, "sendsmsbtn", "sendsmstab"));
    // A wrong code leaves the user on the same page, and the code sent earlier still works
    // afterwards, so no second one is requested.
    type(6, "fixedmobileedit", QStringLiteral("000000"));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(6, "bindbtn"));
    ASSERT_NO_FATAL_FAILURE(waitForToast(QStringLiteral("验证码错误")));
    EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabSmsNext);
    type(6, "fixedmobileedit", QString::fromStdString(sentCode(kBound, 2)));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(6, "bindbtn"));
    ASSERT_EQ(mainTab()->GetCurSel(), BindForm::kTabBindToSms);
    // The window opened with a result of {0, 1}. Once the old number has been verified for a
    // change, the result drops to {1, 0} until a new number is linked.
    EXPECT_EQ(form->ResultCode(), 1);
    EXPECT_EQ(form->BindStatus(), 0);
    clickShared("backbtn");
    EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabSmsNext);
    clickShared("backbtn");
    EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabStatus);
    // Back on the status page, but the result stays {1, 0}: going back does not restore the one
    // the window opened with.
    closeWindow();
    EXPECT_EQ(callback.finishes, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(BindFormTest, TheRoleChangeConfirmGuardsTheBind)
{
    bindState({{"bound", kBound}, {"user_bind_status", 3}});
    bindConfig({{"role_upgrade", 1}});
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabUpgrade, withFace()));
    click(14, "verifybtn");
    callback.faceDone(callback.faceContext, 0, "", "face-1");
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabBindToSms));
    type(7, "mobilenumedit", QString::fromLatin1(kNewNumber));
    ASSERT_NO_FATAL_FAILURE(getCode(7, "getsmsbtn", "getsmstab"));
    type(7, "getsmsedit", QString::fromStdString(sentCode(kNewWire, 1)));
    // The face check has already sent one update, so later counts are compared with this number
    // and not with zero.
    const int updates = calls("update").size();

    const struct
    {
        const char *button;
        // Updates the answer adds. "left" must come first: it leaves the form on page 7 with its
        // inputs, ready for another try, while "right" completes the bind and moves on.
        int sent;
    } answers[] = {{"left", 0}, {"right", 1}};
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.button);
        // The click returns with the confirm open: the game's loop runs on meanwhile.
        click(7, "bindtosmsbtn");
        // The confirm is a window of its own, so it is looked up by type, and its button is
        // notified through its own paint manager instead of the bind form's click helpers.
        BindNoticeForm *notice = formtest::ShownWindow<BindNoticeForm>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(find("formmask")->IsVisible());
        // The text names the number as typed, without "86-", and on a line of its own.
        EXPECT_TRUE(notice->GetPaintManager()
                        .FindControl(QStringLiteral("msg"))
                        ->GetText()
                        .contains(QStringLiteral("都变成\n13900002222？一经确认")));
        drainUiThread();
        EXPECT_EQ(calls("update").size(), updates) << "nothing is sent before the answer";
        if (answer.sent) {
            EXPECT_TRUE(saveShot(notice->GetWidget(), QStringLiteral("BindNoticeForm")));
        }
        notice->GetPaintManager().SendNotify(
            notice->GetPaintManager().FindControl(QLatin1String(answer.button)),
            QStringLiteral("click"));
        ASSERT_TRUE(pump([] { return formtest::ShownWindow<BindNoticeForm>() == nullptr; }));
        EXPECT_FALSE(find("formmask")->IsVisible());
        // After "right" a request is running, and the throbber goes when its reply is in. After
        // "left" there is none and the wait ends at once. Counting before this could miss the
        // update.
        ASSERT_TRUE(pump([&] { return !find("throbber")->IsVisible(); }));
        drainUiThread();
        EXPECT_EQ(calls("update").size(), updates + answer.sent);
    }
    ASSERT_NO_FATAL_FAILURE(waitForTab(BindForm::kTabDone));
    EXPECT_EQ(param(calls("update").last(), "sub_flow"), "3");
}

// With guide_type 2 there is no close button, so the skip button is the way out without linking.
// It appears after skip_delay seconds, or at once when the delay is 0, and skipping ends with {1,
// 0}.
TEST_F(BindFormTest, TheMandatoryLoginUpdateGuideOffersSkipAfterItsDelay)
{
    const struct
    {
        int delay;
        int waitMs;
    } cases[] = {{0, 0}, {5, 5000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delay);
        Tolv::BindMobileOpenParams params;
        params.guide_type = 2;
        params.skip_delay = c.delay;
        params.guide_text = "<b><c 6>关联手机</c></b>更安全";
        ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneLoginUpdate, BindForm::kTabLoginUpdate, params));
        EXPECT_FALSE(find("closebtn")->IsVisible());
        // The markup reaches the control unchanged.
        EXPECT_EQ(textOn(13, "mobileguidetext"), QStringLiteral("<b><c 6>关联手机</c></b>更安全"));
        if (c.waitMs) {
            EXPECT_FALSE(onPage(13, "skipbtn")->IsVisible());
            // For a delay of 5 the button is still hidden at 4999 ms and appears at 5000 ms.
            timers.Advance(c.waitMs - 1);
            EXPECT_FALSE(onPage(13, "skipbtn")->IsVisible());
            timers.Advance(1);
        }
        EXPECT_TRUE(onPage(13, "skipbtn")->IsVisible());
        shot(QStringLiteral("BindForm_login_update_%1").arg(c.delay));
        click(13, "skipbtn");
        ASSERT_TRUE(pump([] { return formtest::ShownWindow<BindForm>() == nullptr; }));
        EXPECT_EQ(callback.finishes.back(), std::make_pair(1, 0));
    }
}

TEST_F(BindFormTest, TheLoginSwitchFollowsTheHostsAnswer)
{
    bindState({{"bound", kBound}});
    Tolv::BindMobileOpenParams params;
    params.offer_login_switch = true;
    params.from_user_center = 1;
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneStatus, BindForm::kTabStatus, params));
    // The pointer belongs to the open window. It is used up to the last icon check and not after
    // the window has closed.
    auto *button = static_cast<CButtonUI *>(onPage(2, "changerelatedstatusbtn"));
    EXPECT_TRUE(onPage(2, "changerelatedstatusbox")->IsVisible());
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("img/bind_mobile/icon_switch_off.png"));
    shot(QStringLiteral("BindForm_status_switch"));

    click(2, "changerelatedstatusbtn");
    // The form asks for the opposite of what it shows: 1 while the switch is off, 0 while it is
    // on. The icon changes with the host's answer, not with the click.
    ASSERT_EQ(callback.switchRequests, std::vector<int>{1});
    callback.switchDone(callback.switchContext, 0, "", 1);
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("img/bind_mobile/icon_switch_on.png"));
    click(2, "changerelatedstatusbtn");
    EXPECT_EQ(callback.switchRequests.back(), 0);
    // The last argument is the state to show. With -1 the icon stays as it was, so the switch
    // remains on although turning it off was requested.
    callback.switchDone(callback.switchContext, 0, "", -1);
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("img/bind_mobile/icon_switch_on.png"));
    click(2, "changerelatedstatusbtn");
    // A failure code shows the host's message and leaves the window open, so the user can try
    // again.
    callback.switchDone(callback.switchContext, 5, "切换失败", 0);
    EXPECT_TRUE(toastShows(QStringLiteral("切换失败")));
    click(2, "changerelatedstatusbtn");
    // 1306 is treated apart from other failures: the window closes and passes the code on as its
    // result, with bind status 1 because the number is still bound.
    callback.switchDone(callback.switchContext, 1306, "", 0);
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<BindForm>() == nullptr; }));
    EXPECT_EQ(callback.finishes, (std::vector<std::pair<int, int>>{{1306, 1}}));
}

TEST_F(BindFormTest, AFailedFaceVerificationStaysOnThePage)
{
    bindState({{"bound", kBound}});
    Tolv::BindMobileOpenParams params = withFace();
    params.from_user_center = 1;
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneStatus, BindForm::kTabStatus, params));
    click(2, "changeboundmobilebtn");
    ASSERT_TRUE(onPage(6, "mobileinvalidbtn")->IsVisible());
    click(6, "mobileinvalidbtn");
    // Changing the number asks for a face check under "unbind_mobile"; the upgrade page uses
    // "role_upgrade".
    ASSERT_EQ(callback.faceScenes, (std::vector<std::string>{"unbind_mobile"}));
    // A non-zero code comes with a message and no ticket. The mask must go, or the page would stay
    // blocked, and no update may be sent because there is no ticket to send.
    callback.faceDone(callback.faceContext, 1, "face detect start failed", "");
    EXPECT_TRUE(toastShows(QStringLiteral("face detect start failed")));
    EXPECT_FALSE(find("formmask")->IsVisible());
    EXPECT_EQ(mainTab()->GetCurSel(), BindForm::kTabSmsNext);
    drainUiThread();
    EXPECT_TRUE(calls("update").isEmpty());
}

TEST_F(BindFormTest, UntilTheGameSetsTheParentOptionTheGameWindowStaysUsable)
{
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    // With the option never set, the game window stays enabled both while the bind window is open
    // and after it closes.
    EXPECT_TRUE(gameWindow.isEnabled());
    closeWindow();
    EXPECT_TRUE(gameWindow.isEnabled());
}

TEST_F(BindFormTest, WithTheParentOptionOffTheGameWindowIsDisabledWhileOpen)
{
    const int off = 0;
    // SetOption takes the address of the value, hence the named int. The option is set before
    // opening, since the game window is expected to be disabled as soon as the form is up.
    core.SetOption("tolv_option_enable_bind_mobile_parent_wnd", &off);
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    EXPECT_FALSE(gameWindow.isEnabled());
    // Closing must enable the game window again, or the player could no longer use the game.
    closeWindow();
    EXPECT_TRUE(gameWindow.isEnabled());
}

} // namespace
