// The real-name registration, guide and review windows against the account-and-payment role,
// opened as the core opens them, and the core's end of a registration and link targets: modes,
// regions, input checks, the confirmation and rules pages, the requests, and what reaches the
// game.
#include "ComplianceWindowTest.h"

#include "SaveShot.h"
#include "country_code_list.h"
#include "edit.h"
#include "host_config.h"
#include "realname_guide_form.h"
#include "realname_register_form.h"
#include "realname_review_form.h"
#include "tolv_config.h"

#include <QUrlQuery>
#include <QWidget>

namespace {

constexpr char kAdultId[] = "110101199001011234";
constexpr char kMinorId[] = "110101201501011234";

class RealnameTest : public ComplianceWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ComplianceWindowTest::SetUp());
        QJsonArray codes;
        for (const auto &[code, name] :
             {std::pair<int, const char *>{86, "中国大陆"}, {852, "中国香港"}, {1, "美国"}})
            codes.append(QJsonArray{code, QString::fromUtf8(name)});
        control(
            QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("common")},
             {QStringLiteral("merge"), true},
             {QStringLiteral("value"),
              QJsonObject{
                  {QStringLiteral("aas"),
                   QJsonObject{
                       {QStringLiteral("rules_summary"), QStringLiteral("未成年人游戏时间受限")},
                       {QStringLiteral("rules_detail"),
                        QStringLiteral(
                            "未成年人仅可在规定时段游戏，详见<vasdk action=\"outlink\" href=\"a\" "
                            "href_2=\"https://rules.example/说明\">说明</vasdk>")},
                       {QStringLiteral("country_codes"), codes}}}}}});
    }
    QJsonObject gameConfigMembers() const override
    {
        return {{QStringLiteral("aas"), aasConfig(aasChanges())}};
    }
    virtual QJsonObject aasChanges() const { return {}; }

    // The registration window as the core opens it.
    RealnameRegisterForm &openRegister(bool forced, const std::string &text = "请完成实名登记")
    {
        core.ShowRealnameRegister(forced, text);
        RealnameRegisterForm *form = formtest::ShownWindow<RealnameRegisterForm>();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // Picks the region whose entry holds `code` ("+852") in the open list.
    void selectRegion(RealnameRegisterForm &form, const QString &code)
    {
        click(form, "dropdown_btn");
        auto *list = dynamic_cast<CCountryCodeListUI *>(find(form, "code_list"));
        ASSERT_TRUE(list && list->IsVisible());
        for (int i = 0; i < list->GetCount(); ++i) {
            auto *option = FindChild<Tolv_DuiLib::CControlUI>(list->GetItemAt(i),
                                                              QStringLiteral("countrycodeoption"));
            if (option && option->GetUserData().endsWith(QLatin1Char(' ') + code)) {
                Tolv_DuiLib::TNotifyUI msg;
                msg.sType = QStringLiteral("click");
                msg.pSender = option;
                msg.ptMouse = list->GetPos().center();
                form.Notify(msg);
                ASSERT_FALSE(list->IsVisible());
                return;
            }
        }
        FAIL() << "no region " << code.toStdString();
    }
    void type(RealnameRegisterForm &form, const QString &name, const QString &id)
    {
        find(form, "name_edit")->SetText(name);
        find(form, "card_edit")->SetText(id);
    }
    // Submits the inputs; waits until the confirmation page shows.
    void submitToConfirmation(RealnameRegisterForm &form, const char *id)
    {
        type(form, QStringLiteral("张三"), QLatin1String(id));
        click(form, "registerbtn");
        ASSERT_TRUE(
            pump([&] { return page(form, "switch") == RealnameRegisterForm::kConfirmPage; }));
    }
    int verifyRequests() { return requestsTo("/tolv/api/users/realname/verify"); }
    int requestsTo(const char *path)
    {
        int count = 0;
        for (const DevServer::Request &request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // The members of the latest request to `path` (form body).
    std::map<std::string, std::string> sentTo(const char *path)
    {
        std::map<std::string, std::string> sent;
        const QList<DevServer::Request> requests = server.requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->path != path)
                continue;
            for (const auto &[key, value] :
                 QUrlQuery(QString::fromUtf8(QByteArray(it->body).replace('+', "%20")))
                     .queryItems(QUrl::FullyDecoded))
                sent[key.toStdString()] = value.toStdString();
            break;
        }
        return sent;
    }
    void closeAndWait(BaseForm &form, const char *button)
    {
        click(form, button);
        ASSERT_TRUE(pump([&] { return gone(form); }));
    }
    int infoBoxHeight(RealnameRegisterForm &form)
    {
        auto *box
            = dynamic_cast<Tolv_DuiLib::CContainerUI *>(find(form, "realname_info_container"));
        return box->GetFixedHeight();
    }
};

TEST_F(RealnameTest, TheModeDecidesTheLeavingButtonAndForcedLeavingLogsOut)
{
    core.SetRealnameQueryPending(true);
    RealnameRegisterForm &unforced = openRegister(false);
    EXPECT_TRUE(visible(unforced, "skipbtn"));
    EXPECT_FALSE(visible(unforced, "exitbtn"));
    EXPECT_EQ(unforced.GetWidget()->size(), QSize(620, 380));
    EXPECT_FALSE(gameWindow.isEnabled()) << "the registration disables the game window";
    ASSERT_NO_FATAL_FAILURE(closeAndWait(unforced, "skipbtn"));
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_EQ(slotsCalled({2, 9, 7, 11}), std::vector<int>{7});
    EXPECT_EQ(game.callsOf(7).back().arguments, std::vector<std::string>{"2"});
    User current;
    EXPECT_TRUE(GetCurrentUser(current));

    core.SetRealnameQueryPending(true);
    RealnameRegisterForm &forced = openRegister(true);
    EXPECT_TRUE(visible(forced, "exitbtn"));
    EXPECT_FALSE(visible(forced, "skipbtn"));
    EXPECT_TRUE(saveShot(forced.GetWidget(), QStringLiteral("RealnameRegisterForm_forced")));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(forced, "exitbtn"));
    EXPECT_EQ(slotsCalled({2, 9, 7, 11}), (std::vector<int>{7, 2, 9, 7}));
    EXPECT_EQ(game.callsOf(2).back().arguments, std::vector<std::string>{user.id});
    EXPECT_FALSE(GetCurrentUser(current)) << "logged out";
    EXPECT_EQ(analytics("page"), (std::vector<std::string>{"realname_ondoing_time_left",
                                                           "realname_ondoing_times_up"}));
    EXPECT_EQ(analytics("click"), (std::vector<std::string>{"realname_ondoing_time_left/skip",
                                                            "realname_ondoing_times_up/exit"}));
    expectNoMissedControl();
}

// The registration window outlives a release; the next init's windows (the two-step verification
// opens over the current form) must not open over it.
TEST_F(RealnameTest, AReleaseLeavesNoFormOfTheReleasedSessionCurrent)
{
    RealnameRegisterForm &form = openRegister(false);
    ASSERT_EQ(core.GetCurrentForm(), &form);
    core.Release();
    EXPECT_EQ(core.GetCurrentForm(), nullptr);
}

TEST_F(RealnameTest, TheRegionDecidesTheIdLabelAndItsPrompt)
{
    const struct
    {
        QString code;
        std::string region;
        QString label, prompt, country;
    } cases[] = {
        {QStringLiteral("+852"), "852", QStringLiteral("身份证号:"),
         QStringLiteral("请填写真实有效的身份证号"), QStringLiteral("中国香港")},
        {QStringLiteral("+1"), "1", QStringLiteral("证件号:"),
         QStringLiteral("请填写真实有效的证件号"), QStringLiteral("美国")},
        {QStringLiteral("+86"), "86", QStringLiteral("身份证号:"),
         QStringLiteral("请填写真实有效的身份证号"), QStringLiteral("中国大陆")},
    };
    RealnameRegisterForm &form = openRegister(false);
    EXPECT_EQ(text(form, "country_name"), QStringLiteral("中国大陆"));
    EXPECT_EQ(form.GetRegionCode(), "86");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ASSERT_NO_FATAL_FAILURE(selectRegion(form, c.code));
        EXPECT_EQ(form.GetRegionCode(), c.region);
        EXPECT_EQ(text(form, "card_type_label"), c.label);
        EXPECT_EQ(dynamic_cast<Tolv_DuiLib::CEditUI *>(find(form, "card_edit"))->GetTipValue(),
                  c.prompt);
        EXPECT_EQ(text(form, "country_name"), c.country);
        EXPECT_TRUE(visible(form, "dropdown_btn"));
        EXPECT_FALSE(visible(form, "dropback_btn"));
        if (c.region == "1") {
            EXPECT_TRUE(
                saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_region_1")));
        }
    }
    const std::vector<std::string> clicks = analytics("click");
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "realname_ondoing_time_left/country"), 3);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "realname_ondoing_time_left/change_country"),
              3);
}

TEST_F(RealnameTest, InputsAreCheckedForEmptinessOnlyAndSentAsTyped)
{
    const struct
    {
        const char *name;
        QString realname, id, message;
        bool sent;
    } cases[] = {
        {"empty name", QString(), QStringLiteral("110101"), QStringLiteral("请输入姓名"), false},
        {"empty ID", QStringLiteral("张三"), QString(), QStringLiteral("请输入证件号"), false},
        {"any other text", QStringLiteral("张三 Ω"), QStringLiteral("ab 12&x"),
         QStringLiteral("身份证号码有误"), true},
    };
    RealnameRegisterForm &form = openRegister(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = verifyRequests();
        type(form, c.realname, c.id);
        click(form, "registerbtn");
        if (c.sent) {
            ASSERT_TRUE(pump([&] { return text(form, "illegal_toast") == c.message; }));
        }
        EXPECT_EQ(text(form, "illegal_toast"), c.message);
        EXPECT_TRUE(visible(form, "illegal_toast"));
        EXPECT_EQ(verifyRequests() - before, c.sent ? 1 : 0);
        EXPECT_EQ(page(form, "switch"), RealnameRegisterForm::kInputPage);
    }
    const std::map<std::string, std::string> sent = sentTo("/tolv/api/users/realname/verify");
    EXPECT_EQ(sent.at("realname"), "张三 Ω");
    EXPECT_EQ(sent.at("id_num"), "ab 12&x");
    EXPECT_EQ(sent.at("id_region"), "86");
    EXPECT_EQ(sent.at("device_id"), device.id);
    EXPECT_EQ(sent.at("token"), user.token);
}

TEST_F(RealnameTest, TheConfirmationPageShowsTheInputsAndTheRulesPage)
{
    RealnameRegisterForm &form = openRegister(false);
    ASSERT_NO_FATAL_FAILURE(submitToConfirmation(form, kAdultId));
    EXPECT_EQ(text(form, "name_label"), QStringLiteral("姓名：张三"));
    EXPECT_EQ(text(form, "card_label"), QStringLiteral("身份证号：") + QLatin1String(kAdultId));
    EXPECT_EQ(text(form, "type_label"), QStringLiteral("认证身份：id_card"));
    EXPECT_FALSE(visible(form, "note_label")) << "mainland China";
    EXPECT_FALSE(visible(form, "aas_rules_link")) << "mainland China without anti-addiction";
    EXPECT_EQ(infoBoxHeight(form), 12 + 12 + 3 * 32);
    EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_confirm_adult")));

    click(form, "rewritebtn");
    EXPECT_EQ(page(form, "switch"), RealnameRegisterForm::kInputPage);
    EXPECT_EQ(text(form, "card_edit"), QLatin1String(kAdultId)) << "the inputs stay";
    ASSERT_NO_FATAL_FAILURE(submitToConfirmation(form, kMinorId));
    EXPECT_TRUE(visible(form, "aas_rules_link"));
    EXPECT_EQ(infoBoxHeight(form), 12 + 12 + 3 * 32 + 24);
    EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_confirm_minor")));

    link(form, "aas_rules_link");
    EXPECT_EQ(page(form, "switch"), RealnameRegisterForm::kRulesPage);
    EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_rules")));
    link(form, "aas_rule");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses().last(), QStringLiteral("https://rules.example/说明"))
        << "a rules link keeps its UTF-8 address";
    click(form, "knowbtn");
    EXPECT_EQ(page(form, "switch"), RealnameRegisterForm::kConfirmPage);
    const std::vector<std::string> clicks = analytics("click");
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "realname_confirm/modify"), 1);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "realname_confirm/read_aas_rules"), 1);
    expectNoMissedControl();
}

TEST_F(RealnameTest, ASubTitleLinkOpensItsLastPieceAsTheTarget)
{
    RealnameRegisterForm &form
        = openRegister(false, "请<vasdk action=\"outlink\" href=\"x\" "
                              "href_2=\"https://help.example/实名?q=é\">了解</vasdk>");
    link(form, "sub_title");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses().last(), QStringLiteral("https://help.example/实名?q=é"));
}

class RealnameOverseasTest : public RealnameTest
{
protected:
    QJsonObject aasChanges() const override
    {
        return {
            {QStringLiteral("oversea_review_enabled"), true},
            {QStringLiteral("oversea_review_url"), QStringLiteral("https://review.example/提交")}};
    }
};

TEST_F(RealnameOverseasTest, AConfirmedOverseasRegistrationUpdatesTheUserAndOpensTheReview)
{
    RealnameRegisterForm &form = openRegister(false);
    ASSERT_NO_FATAL_FAILURE(selectRegion(form, QStringLiteral("+852")));
    ASSERT_NO_FATAL_FAILURE(submitToConfirmation(form, kMinorId));
    EXPECT_TRUE(visible(form, "note_label")) << "outside mainland China with the review on";
    EXPECT_EQ(text(form, "card_label"), QStringLiteral("身份证号：") + QLatin1String(kMinorId));
    EXPECT_EQ(infoBoxHeight(form), 12 + 12 + 3 * 32 + 6 + 44 + 24);
    EXPECT_TRUE(
        saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_confirm_overseas")));

    server.script("POST", "/tolv/api/users/realname/update_by_token",
                  reply(400, R"({"code":1001,"reason":"登记失败，请稍后重试","need_aas":false})"));
    click(form, "confirmbtn");
    ASSERT_TRUE(pump([&] { return visible(form, "register_toast"); }));
    EXPECT_EQ(text(form, "register_toast"), QStringLiteral("登记失败，请稍后重试"));
    EXPECT_EQ(page(form, "switch"), RealnameRegisterForm::kConfirmPage);
    EXPECT_FALSE(form.IsRegistered());

    click(form, "confirmbtn");
    ASSERT_TRUE(pump([&] { return gone(form); }));
    EXPECT_TRUE(form.IsRegistered());
    EXPECT_EQ(sentTo("/tolv/api/users/realname/update_by_token").at("id_region"), "852");
    EXPECT_EQ(slotsCalled({2, 7, 9, 11}), std::vector<int>{11});
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.realname_status, 1);
    EXPECT_TRUE(current.need_aas) << "from the confirm reply";

    RealnameReviewForm *review = nullptr;
    ASSERT_TRUE(
        pump([&] { return (review = formtest::ShownWindow<RealnameReviewForm>()) != nullptr; }));
    EXPECT_EQ(review->GetAddress(), u"https://review.example/提交");
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_TRUE(saveShot(review->GetWidget(), QStringLiteral("RealnameReviewForm")));
    const std::vector<std::string> clicks = analytics("click");
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "realname_confirm/confirm"), 2);
}

TEST_F(RealnameOverseasTest, AMainlandRegistrationOpensNoReview)
{
    RealnameRegisterForm &form = openRegister(false);
    ASSERT_NO_FATAL_FAILURE(submitToConfirmation(form, kAdultId));
    click(form, "confirmbtn");
    ASSERT_TRUE(pump([&] { return gone(form); }));
    drainUiThread();
    EXPECT_EQ(formtest::ShownWindow<RealnameReviewForm>(), nullptr);
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_FALSE(current.need_aas);
}

class RealnameServiceGuideTest : public RealnameTest
{
protected:
    QJsonObject aasChanges() const override
    {
        return {{QStringLiteral("oversea_realname_guide"), 3}};
    }
};

TEST_F(RealnameServiceGuideTest, OverseasRegionsGoToCustomerServiceUntilMainlandIsPickedAgain)
{
    offerOutgoings({QStringLiteral("gm_realname")});
    RealnameRegisterForm &form = openRegister(false);
    ASSERT_NO_FATAL_FAILURE(selectRegion(form, QStringLiteral("+852")));
    EXPECT_TRUE(form.NeedsServiceRegistration());
    EXPECT_TRUE(visible(form, "toastwrapper"));
    EXPECT_TRUE(visible(form, "mouseblocker"));
    EXPECT_EQ(text(form, "toast"),
              QStringLiteral("暂只支持登记中国大陆身份证，其他证件请联系客服。"));
    EXPECT_FALSE(find(form, "name_edit")->IsEnabled());
    EXPECT_FALSE(find(form, "card_edit")->IsEnabled());
    EXPECT_EQ(text(form, "registerbtn"), QStringLiteral("联系客服"));
    EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("RealnameRegisterForm_service_toast")));
    timers.Advance(RealnameRegisterForm::kOverseasToastMs);
    EXPECT_FALSE(visible(form, "toastwrapper"));
    EXPECT_FALSE(visible(form, "mouseblocker"));

    click(form, "registerbtn");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses().last(), apiUrl(QStringLiteral("page/outgoing/gm_realname")));
    EXPECT_EQ(verifyRequests(), 0);

    ASSERT_NO_FATAL_FAILURE(selectRegion(form, QStringLiteral("+86")));
    EXPECT_FALSE(form.NeedsServiceRegistration());
    EXPECT_TRUE(find(form, "name_edit")->IsEnabled());
    EXPECT_TRUE(find(form, "card_edit")->IsEnabled());
    EXPECT_EQ(text(form, "registerbtn"), QStringLiteral("实名登记"));
    EXPECT_FALSE(visible(form, "toastwrapper"));
}

TEST_F(RealnameTest, TheGuideReportsASkipAndOpensAnUnforcedRegistrationWithItsText)
{
    core.SetRealnameQueryPending(true);
    core.ShowRealnameGuide("您尚未实名登记");
    RealnameGuideForm *guide = formtest::ShownWindow<RealnameGuideForm>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetWidget()->size(), QSize(340, 234));
    EXPECT_TRUE(text(*guide, "content").contains(QStringLiteral("您尚未实名登记")));
    EXPECT_TRUE(saveShot(guide->GetWidget(), QStringLiteral("RealnameGuideForm")));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(*guide, "skip"));
    EXPECT_EQ(slotsCalled({2, 7, 9, 11}), std::vector<int>{7});
    EXPECT_EQ(game.callsOf(7).back().arguments, std::vector<std::string>{"2"});

    core.SetRealnameQueryPending(true);
    core.ShowRealnameGuide("请先<b>实名</b>");
    guide = formtest::ShownWindow<RealnameGuideForm>();
    ASSERT_NE(guide, nullptr);
    click(*guide, "register");
    RealnameRegisterForm *form = nullptr;
    ASSERT_TRUE(
        pump([&] { return (form = formtest::ShownWindow<RealnameRegisterForm>()) != nullptr; }));
    EXPECT_TRUE(gone(*guide));
    EXPECT_TRUE(visible(*form, "skipbtn")) << "unforced";
    EXPECT_TRUE(text(*form, "sub_title").contains(QStringLiteral("<b>实名</b>")));
    EXPECT_EQ(slotsCalled({2, 7, 9, 11}), std::vector<int>{7})
        << "the guide reports nothing itself";
    EXPECT_EQ(analytics("page").front(), "realname_alert_time_left");
    const std::vector<std::string> clicks = analytics("click");
    EXPECT_EQ((std::vector<std::string>(clicks.begin(), clicks.begin() + 2)),
              (std::vector<std::string>{"realname_alert_time_left/skip",
                                        "realname_alert_time_left/realname"}));
    expectNoMissedControl();
}

TEST_F(RealnameTest, TheReviewOpensItsAddressOrTheHelpSettingAndKeepsTheGameEnabled)
{
    const struct
    {
        const char *name;
        std::string address;
        QString opened;
    } cases[] = {
        {"configured", "https://review.example/a?b=1",
         QStringLiteral("https://review.example/a?b=1")},
        {"empty: the help setting", "",
         QString::fromStdString(TolvConfig::Value("tolv/link/gmHelp"))
             + "user_help.html?paper_id=4517"},
    };
    ASSERT_FALSE(TolvConfig::Value("tolv/link/gmHelp").empty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = browser.Addresses().size();
        core.ShowRealnameReview(c.address);
        RealnameReviewForm *review = formtest::ShownWindow<RealnameReviewForm>();
        ASSERT_NE(review, nullptr);
        EXPECT_TRUE(gameWindow.isEnabled());
        ASSERT_NO_FATAL_FAILURE(closeAndWait(*review, "review_btn"));
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == opened + 1; }));
        EXPECT_EQ(browser.Addresses().last(), c.opened);
        EXPECT_TRUE(gameWindow.isEnabled());
    }
    core.ShowRealnameReview("");
    RealnameReviewForm *review = formtest::ShownWindow<RealnameReviewForm>();
    ASSERT_NE(review, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeAndWait(*review, "skip_btn"));
    drainUiThread();
    EXPECT_EQ(browser.Addresses().size(), 2);
    EXPECT_TRUE(game.calls().empty() || slotsCalled({2, 7, 9, 11}).empty()) << "no report";
}

TEST_F(RealnameTest, TargetsOpenTheServicesPagesOrTheAddressItself)
{
    offerOutgoings({QStringLiteral("pelv_realname")});
    const QString accountPage = QString::fromStdString(HostConfig::GetInstance().GetMobileWebPage());
    ASSERT_FALSE(accountPage.isEmpty());
    const struct
    {
        const char *target;
        QString opened;
    } cases[] = {
        {"https://www.example/页面?x=1", QStringLiteral("https://www.example/页面?x=1")},
        {"pelv_realname", apiUrl(QStringLiteral("page/outgoing/pelv_realname"))},
        {"aidetectappeal", apiUrl(QStringLiteral("page/appeal"))},
        {"gm_realname", accountPage}, // the service refuses the page
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const int before = browser.Addresses().size();
        core.OpenTargetUrl(c.target);
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == before + 1; }));
        EXPECT_EQ(browser.Addresses().last(), c.opened);
    }
    EXPECT_TRUE(formtest::HasLine(loggedLines(), "get url of target [gm_realname] failed"));
}

TEST_F(RealnameTest, AMissingControlClosesTheWindowWhichStillReportsItsEnd)
{
    formtest::ScopedFixtureSkin skin(formtest::SkinFiles{
        {QStringLiteral("layout/realname_register.xml"),
         QByteArray(
             R"(<Window size="620,380"><Container><Edit name="name_edit"/></Container></Window>)")}});
    core.SetRealnameQueryPending(true);
    core.ShowRealnameRegister(true, "text");
    ASSERT_TRUE(pump([&] { return !game.callsOf(7).empty(); }));
    EXPECT_TRUE(formtest::HasLine(loggedLines(), "ctrl missed [card_edit]"));
    EXPECT_FALSE(formtest::HasLine(loggedLines(), "ctrl missed [name_edit]"));
    EXPECT_EQ(slotsCalled({2, 7, 9, 11}), (std::vector<int>{2, 9, 7})) << "forced: logged out";
    EXPECT_EQ(verifyRequests(), 0);
}

} // namespace
