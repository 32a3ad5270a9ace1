// The age tips over the game window and the anti-addiction rules window, against the
// account-and-payment role: the core's age-tips settings, the placement on the owner, the
// network and local icons, and the rules window's countdown, keys, links and end.
#include "ComplianceWindowTest.h"

#include "SaveShot.h"
#include "aas_rule_details_form.h"
#include "age_tips_form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

using Tolv_DuiLib::WS_OVERLAPPEDWINDOW;

// Keeps the code of the WM_CLOSE that ends the window.
template<class Form>
class CloseRecording : public Form
{
public:
    using Form::Form;
    // Notes the first WM_CLOSE, as `!closeCode` keeps a later one from overwriting it. The code is
    // stored before the base handles the message, so it's there even if the base ends the window
    // within that call.
    Tolv_DuiLib::LRESULT HandleMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                                       Tolv_DuiLib::LPARAM lparam) override
    {
        if (message == Tolv_DuiLib::WM_CLOSE && !closeCode)
            closeCode = int(wparam);
        return Form::HandleMessage(message, wparam, lparam);
    }
    // Stays empty until a WM_CLOSE arrives, so a window that is still open can be told from one
    // closed with 0.
    std::optional<int> closeCode;
};

// gameConfigMembers() builds the configuration from the virtual iconUrl() and level(), so a
// derived fixture changes the icon or the level by overriding just that one.
class AgeTipsTest : public ComplianceWindowTest
{
protected:
    void TearDown() override
    {
        // The helper belongs to the CTolvImp singleton and keeps its settings from one test to the
        // next. Owner kind and alignments are reset with non-zero values because a zero would
        // leave the old ones in place, while zeros do reset the size.
        helper().SetAttributes(1, 3, 3, -44, -44, 0, 0);
        ComplianceWindowTest::TearDown();
    }
    QJsonObject gameConfigMembers() const override
    {
        return {
            {QStringLiteral("age_tips_enable"), 1},
            {QStringLiteral("age_tips_icon_url"), iconUrl()},
            {QStringLiteral("age_tips_intro_url"), QStringLiteral("https://rating.example/intro")},
            {QStringLiteral("game_level"), QString::fromLatin1(level())}};
    }
    virtual QString iconUrl() const { return apiUrl(QStringLiteral("assets/icon/agetips.png")); }
    virtual const char *level() const { return "12"; }

    static AgeTipsHelper &helper() { return CTolvImp::GetInstance().GetAgeTipsHelper(); }

    // Created over the game window as the login window creates it: hidden, then the icon.
    void open()
    {
        // The new form is built before the assignment deletes the previous one, so a test that
        // opens twice first waits until the old window is gone.
        tips = std::make_unique<CloseRecording<AgeTipsForm>>();
        // A fatal failure here returns from open() alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they don't go on with a window that was never created.
        ASSERT_TRUE(tips->Create(gameWindow.Handle(), QStringLiteral("TolvAgeTipsForm"),
                                 WS_OVERLAPPEDWINDOW, 0));
        tips->ShowDisablingOwner(true, false);
        tips->UpdateIcon();
    }
    bool shown() const { return tips->GetWidget() && tips->GetWidget()->isVisible(); }
    // The QWindow geometry leaves out the window frame, which QWidget::pos() would include, so
    // expected positions are measured from the client area.
    QRect ownerRect() const { return gameWindow.windowHandle()->geometry(); }

    std::unique_ptr<CloseRecording<AgeTipsForm>> tips;
};

TEST_F(AgeTipsTest, ZeroOwnerAndAlignmentsKeepTheirValuesWhileOffsetsAndSizeAlwaysChange)
{
    EXPECT_TRUE(AgeTipsHelper::IsEnabled());
    helper().SetAttributes(2, 1, 2, 5, 6, 7, 8);
    // Owner kind and alignments are zero and keep 2, 1 and 2 from the call above. The offsets
    // become -1 and -2, and the size changes from 7x8 to 0x50, zero width included.
    helper().SetAttributes(0, 0, 0, -1, -2, 0, 50);
    EXPECT_EQ(helper().ownerKind, 2);
    const AgeTipsHelper::Position position = helper().GetPosition();
    EXPECT_EQ(std::vector<int>({position.hAlign, position.vAlign, position.dx, position.dy}),
              std::vector<int>({1, 2, -1, -2}));
    EXPECT_EQ(helper().GetSize().width, 0);
    EXPECT_EQ(helper().GetSize().height, 50);

    ASSERT_NO_FATAL_FAILURE(open());
    // The stored size is 0x50 here, yet the height stays 56 and not 50: one zero dimension is
    // enough for the layout's own 44x56 to be used.
    EXPECT_EQ(tips->GetWidget()->size(), QSize(44, 56)) << "a zero width keeps the layout's size";
    helper().SetAttributes(0, 0, 0, 0, 0, 30, 40);
    // A second form is needed because the size is checked as it stands after Create. With 30 and
    // 40 both non-zero, they replace the layout's size.
    auto sized = std::make_unique<AgeTipsForm>();
    ASSERT_TRUE(sized->Create(gameWindow.Handle(), QString(), WS_OVERLAPPEDWINDOW, 0));
    EXPECT_EQ(sized->GetWidget()->size(), QSize(30, 40));
}

// Alignment 1 means left or top, 2 the centre and 3 right or bottom. The offsets are added to the
// aligned position, so negative ones move the window left and up.
TEST_F(AgeTipsTest, PlacementFollowsTheAlignmentOnTheOwner)
{
    const struct
    {
        const char *name;
        int hAlign, vAlign, dx, dy;
        // A plain function pointer is enough, since the lambdas below capture nothing and take the
        // owner's rectangle as their argument.
        QPoint (*expected)(const QRect &owner);
    } cases[] = {
        {"defaults: 44 px in from the bottom-right", 3, 3, -44, -44,
         [](const QRect &o) {
             // QRect::right() is left + width - 1, hence the + 1. For an owner at x 100 and 800
             // wide this gives 899 + 1 - 44 - 44 = 812: the 44 px wide window ends at 856, 44 px
             // short of the edge at 900.
             return QPoint(o.right() + 1 - 44 - 44, o.bottom() + 1 - 56 - 44);
         }},
        {"centred", 2, 2, 0, 0,
         [](const QRect &o) {
             // 22 and 28 are half of the 44x56 window. An owner at x 100 and 800 wide has its
             // centre at (200 + 800) / 2 = 500, so the window starts at 478.
             return QPoint((2 * o.left() + o.width()) / 2 - 22,
                           (2 * o.top() + o.height()) / 2 - 28);
         }},
        {"top-left with offsets", 1, 1, 10, 20,
         [](const QRect &o) {
             return o.topLeft() + QPoint(10, 20);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        helper().SetAttributes(1, c.hAlign, c.vAlign, c.dx, c.dy, 0, 0);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(tips->GetWidget()->geometry().topLeft(), c.expected(ownerRect()));
        // Placed again when the owner moves.
        gameWindow.move(gameWindow.pos() + QPoint(30, 10));
        // Called directly, so the check below doesn't depend on when the form hears of the move.
        tips->CenterOnOwner();
        // ownerRect() is read again, so the expectation uses the place the owner really has after
        // the move.
        EXPECT_EQ(tips->GetWidget()->geometry().topLeft(), c.expected(ownerRect()));
        tips->CloseForm(1);
        // The close finishes in the event loop. The next round's open() replaces the form, so this
        // one has to be gone first.
        ASSERT_TRUE(pump([&] { return gone(*tips); }));
    }
}

TEST_F(AgeTipsTest, TheNetworkIconShowsTheWindowAndAClickOpensTheIntroPage)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Right after open() the window is still hidden. It appears once the icon has arrived, which
    // takes the event loop that pump() runs.
    EXPECT_FALSE(shown());
    ASSERT_TRUE(pump([&] { return shown(); }));
    // The button refers to the downloaded picture by a name made from the address and a prefix, so
    // matching the name shows that the network icon was taken and not a local one.
    EXPECT_EQ(find(*tips, "agetipsbtn")->GetBkImage(),
              BaseForm::MakeNetImageName(iconUrl().toStdString(), "agetipsicon_"));
    EXPECT_TRUE(saveShot(tips->GetWidget(), QStringLiteral("AgeTipsForm_network_icon")));

    click(*tips, "agetipsbtn");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses().first(), QStringLiteral("https://rating.example/intro"));
    EXPECT_FALSE(gone(*tips)) << "the window stays";
    expectNoMissedControl();
}

// Without the network icon the level decides: a local icon, or the window closes with 1.
struct LocalIconCase
{
    const char *name;
    const char *level;
    const char *icon; // empty: none, the window closes
};

// GoogleTest finds this overload by the argument's type. Without it, a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const LocalIconCase &c, std::ostream *os)
{
    *os << c.name;
}

class AgeTipsLocalIconTest : public AgeTipsTest, public ::testing::WithParamInterface<LocalIconCase>
{
protected:
    // No icon is expected at this path, so the download fails and the level has to decide.
    QString iconUrl() const override { return apiUrl(QStringLiteral("missing/agetips.png")); }
    const char *level() const override { return GetParam().level; }
};

TEST_P(AgeTipsLocalIconTest, AFailedNetworkIconFallsBackToTheLevelsIcon)
{
    const LocalIconCase &c = GetParam();
    // Level 18 has no local icon and gives an empty path, which is what makes the window close in
    // the else branch below.
    EXPECT_EQ(AgeTipsHelper::GetLocalIconPath(), c.icon);
    ASSERT_NO_FATAL_FAILURE(open());
    if (*c.icon) {
        ASSERT_TRUE(pump([&] { return shown(); }));
        EXPECT_EQ(find(*tips, "agetipsbtn")->GetBkImage(), QLatin1String(c.icon));
        EXPECT_FALSE(tips->closeCode.has_value());
    } else {
        ASSERT_TRUE(pump([&] { return gone(*tips); }));
        // An empty optional never equals 1, so this also fails if the window went away without a
        // WM_CLOSE.
        EXPECT_EQ(tips->closeCode, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AgeTipsLocalIconTest,
    ::testing::Values(LocalIconCase{"level8", "8", "img/icon_agetips_8.png"},
                      LocalIconCase{"level12", "12", "img/icon_agetips_12.png"},
                      LocalIconCase{"level16", "16", "img/icon_agetips_16.png"},
                      LocalIconCase{"level18", "18", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AgeTipsTest, ALayoutWithoutTheButtonLogsTheMissingControlAndCloses)
{
    // Replaces the age tips layout with one that has the right size but no button. The skin is
    // declared before the form and so outlives it.
    formtest::ScopedFixtureSkin skin(
        formtest::SkinFiles{{QStringLiteral("layout/age_tips.xml"),
                             QByteArray(R"(<Window size="44,56"><Container/></Window>)")}});
    CloseRecording<AgeTipsForm> form;
    form.Create(gameWindow.Handle(), QString(), WS_OVERLAPPEDWINDOW, 0);
    ASSERT_TRUE(pump([&] { return gone(form); }));
    // The same code as for a level without an icon, so the log line below is what tells the two
    // cases apart.
    EXPECT_EQ(form.closeCode, 1);
    EXPECT_TRUE(formtest::HasLine(loggedLines(), "ctrl missed [agetipsbtn]"));
}

class AasRuleDetailsTest : public ComplianceWindowTest
{
protected:
    // The text may hold links, which link() addresses by their position from 0. The seconds are
    // the time left when the window opens.
    void open(const std::u16string &text, int seconds)
    {
        rules = std::make_unique<AASRuleDetailsForm>(text, seconds);
        ASSERT_TRUE(rules->Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_RULE_DETAILS_FORM"),
                                  WS_OVERLAPPEDWINDOW, 0));
        rules->CenterWindow();
        rules->ShowDisablingOwner(true, true);
    }
    QString left() { return text(*rules, "lefttime_label"); }

    std::unique_ptr<AASRuleDetailsForm> rules;
};

// 61 seconds read as 1 minute and 1000 ms later as less than a minute, while 120 go from 2 minutes
// to 1. Starting at 1 second, the label stays at less than a minute and doesn't reach zero or go
// negative.
TEST_F(AasRuleDetailsTest, TheTimeLeftCountsDownInWholeMinutes)
{
    const struct
    {
        int seconds;
        QString first, afterTick;
    } cases[] = {{61, QStringLiteral("1分钟"), QStringLiteral("不足1分钟")},
                 {120, QStringLiteral("2分钟"), QStringLiteral("1分钟")},
                 {1, QStringLiteral("不足1分钟"), QStringLiteral("不足1分钟")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_NO_FATAL_FAILURE(open(u"防沉迷规则", c.seconds));
        EXPECT_EQ(left(), c.first);
        timers.Advance(1000);
        EXPECT_EQ(left(), c.afterTick);
        rules->CloseForm(0);
        ASSERT_TRUE(pump([&] { return gone(*rules); }));
    }
    // Three windows were opened one after another, and each leaves a single page record.
    EXPECT_EQ(analytics("page"), std::vector<std::string>(3, "aas_login_rule"));
}

TEST_F(AasRuleDetailsTest, EnterClosesWithoutAClickRecordWhileTheConfirmButtonRecordsOne)
{
    ASSERT_NO_FATAL_FAILURE(open(u"规则", 600));
    // The key event goes straight to the form's widget, so the test doesn't depend on which window
    // has the keyboard focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(rules->GetWidget(), &enter);
    ASSERT_TRUE(pump([&] { return gone(*rules); }));
    EXPECT_TRUE(analytics("click").empty());
    // The game's slot 24 is called once per closed window, with "0" as its argument. The recorded
    // calls add up over the test, so the second window below brings the count to 2.
    EXPECT_EQ(game.callsOf(24).size(), 1u);
    EXPECT_EQ(game.callsOf(24).back().arguments, std::vector<std::string>{"0"});

    ASSERT_NO_FATAL_FAILURE(open(u"规则", 600));
    click(*rules, "knowbtn");
    ASSERT_TRUE(pump([&] { return gone(*rules); }));
    // Exactly one record in total, which also confirms that the first window's Enter added none.
    EXPECT_EQ(analytics("click"), std::vector<std::string>{"aas_login_rule/confirm"});
    EXPECT_EQ(game.callsOf(24).size(), 2u);
    EXPECT_TRUE(browser.Addresses().isEmpty());
}

TEST_F(AasRuleDetailsTest, LinksOpenTheirTargetsAndTheRealnameLinkRefreshesTheUserAtTheEnd)
{
    offerOutgoings({QStringLiteral("pelv_realname")});
    // The links are numbered in text order: 0 is the real-name link, 1 the outlink and 2 has an
    // action the window doesn't act on. The outlink's href holds plain words, and its href_2 is
    // the address that opens.
    const std::u16string text
        = u"每日游戏时间受限，请<vasdk action=\"pelv_realname\" href=\"x\">完成实名</vasdk>。"
          u"详见<vasdk action=\"outlink\" href=\"规则\" "
          u"href_2=\"https://rules.example/防沉迷?a=1\">"
          u"规则说明</vasdk>，<vasdk action=\"other\">其他</vasdk>";
    ASSERT_NO_FATAL_FAILURE(open(text, 5400));
    EXPECT_TRUE(saveShot(rules->GetWidget(), QStringLiteral("AASRuleDetailsForm")));
    expectNoMissedControl();

    link(*rules, "aas_rule", 1);
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses().last(), QStringLiteral("https://rules.example/防沉迷?a=1"))
        << "a non-ASCII address arrives intact";
    // Link 2 should open nothing. It is clicked before link 0, so an address opened by it would
    // upset the count or the last address checked below.
    link(*rules, "aas_rule", 2);
    link(*rules, "aas_rule", 0);
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 2; }));
    EXPECT_EQ(browser.Addresses().last(), apiUrl(QStringLiteral("page/outgoing/pelv_realname")));
    EXPECT_FALSE(gone(*rules)) << "the window stays open";
    EXPECT_TRUE(game.callsOf(24).empty());

    // The refresh is for the maker's own accounts.
    User own = user;
    own.login_channel = "orlimar";
    SetCurrentUser(own);
    // Taken before the close, so the search below skips the requests made while the window was
    // open.
    const std::size_t before = server.requests().size();
    rules->CloseForm(0);
    ASSERT_TRUE(pump([&] { return gone(*rules); }));
    EXPECT_EQ(slotsCalled({24}), std::vector<int>{24});
    ASSERT_TRUE(
        pump([&] { return formtest::HasLine(loggedLines(), "try refresh realname_status"); }));
    ASSERT_TRUE(pump([&] {
        const QList<DevServer::Request> requests = server.requests();
        for (int i = int(before); i < requests.size(); ++i) {
            const QByteArray &path = requests[i].path;
            // Paths with "outgoings" also contain the user's id but ask for link targets, so they
            // must not pass for the refresh of the user.
            if (path.contains(QByteArray("/users/") + user.id.c_str())
                && !path.contains("outgoings"))
                return true;
        }
        return false;
    }));
    EXPECT_EQ(browser.Addresses().size(), 2);
}

} // namespace
