// The country-code drop-down: blank rows before the one fill, the entries and their labels,
// selection by entry and by code, hiding on clicks and the wheel over the list.
#include "ControlTestSupport.h"

#include "control_utils.h"
#include "country_code_list.h"

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

const CountryList kCountries{{86, "中国大陆"}, {852, "中国香港"}, {1, "United States"}};

class CountryCodeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = controltest::Build(
            "<VerticalLayout inset=\"0,20,0,0\">"
            "<CountryCodeList name=\"list\" height=\"126\" vscrollbar=\"true\"/>"
            "<Button name=\"elsewhere\" height=\"30\"/></VerticalLayout>",
            QSize(300, 300));
        list = tree->Find<CCountryCodeListUI>(QStringLiteral("list"));
        ASSERT_NE(list, nullptr);
    }

    CControlUI *Row(int i) const { return list->GetItemAt(i); }
    QString Label(int row, const char *name) const
    {
        CControlUI *label = FindChild(Row(row), QString::fromLatin1(name));
        return label ? label->GetText() : QStringLiteral("(none)");
    }
    CCountryCodeOptionUI *Option(int row) const
    {
        return FindChild<CCountryCodeOptionUI>(Row(row), QStringLiteral("countrycodeoption"));
    }
    TNotifyUI Click(CControlUI *sender, QPoint at) const
    {
        TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = sender;
        msg.ptMouse = at;
        return msg;
    }

    const controltest::ScopedControlSkin skin;
    std::unique_ptr<controltest::Tree> tree;
    CCountryCodeListUI *list = nullptr;
};

} // namespace

TEST(CountryEntries, AreTheNameASpaceAPlusAndTheCode)
{
    EXPECT_EQ(FormatCountryEntries(kCountries),
              (QStringList{QStringLiteral("中国大陆 +86"), QStringLiteral("中国香港 +852"),
                           QStringLiteral("United States +1")}));
}

TEST_F(CountryCodeListTest, StartsWithSevenBlankRowsAndTheMainlandSelected)
{
    EXPECT_EQ(list->GetCount(), 7);
    EXPECT_EQ(Option(0)->GetUserData(), QStringLiteral("  "));
    EXPECT_EQ(list->GetCountryCode(), QStringLiteral("+86"));
    EXPECT_EQ(list->GetCountryName(), QStringLiteral("中国大陆"));
    EXPECT_FALSE(list->IsFilled());
    list->SelectByCode(QStringLiteral("86")); // not filled yet: nothing happens
    EXPECT_FALSE(Option(0)->IsSelected());
}

TEST_F(CountryCodeListTest, TheFirstFillReplacesTheRowsAndASecondIsIgnored)
{
    list->Fill(kCountries);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(Label(1, "countrycodelabel1"), QStringLiteral("中国香港"));
    EXPECT_EQ(Label(1, "countrycodelabel2"), QStringLiteral("+852"));
    EXPECT_EQ(Label(2, "countrycodelabel1"), QStringLiteral("United"));
    EXPECT_EQ(Label(2, "countrycodelabel2"), QStringLiteral("States +1"));
    EXPECT_EQ(Option(2)->GetUserData(), QStringLiteral("United States +1"));
    list->Fill({{44, "UK"}});
    list->FillAas({{44, "UK"}});
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(CountryCodeListTest, TheRealNameListShowsOnlyTheName)
{
    list->FillAas(kCountries);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(Row(0)->GetFixedWidth(), 474);
    EXPECT_EQ(Label(0, "countrycodelabel1"), QStringLiteral("中国大陆"));
    EXPECT_EQ(Label(0, "countrycodelabel2"), QStringLiteral("(none)"));
    EXPECT_EQ(Option(0)->GetUserData(), QStringLiteral("中国大陆 +86"));
}

TEST_F(CountryCodeListTest, SelectionSplitsTheEntryAtItsFirstSpace)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"中国香港 +852", "中国香港", "+852"},
        {"United States +1", "United", "States +1"},
        {"NoSpace+7", "NoSpace+7", "NoSpace+7"},
    };
    for (const auto &[entry, name, code] : cases) {
        SCOPED_TRACE(entry);
        list->SetSelection(QString::fromUtf8(entry));
        EXPECT_EQ(list->GetCountryName(), QString::fromUtf8(name));
        EXPECT_EQ(list->GetCountryCode(), QString::fromUtf8(code));
    }

    list->AddItem(QStringLiteral("NoSpace+7")); // a row without a space shows it whole twice
    EXPECT_EQ(Label(7, "countrycodelabel1"), QStringLiteral("NoSpace+7"));
    EXPECT_EQ(Label(7, "countrycodelabel2"), QStringLiteral("NoSpace+7"));

    list->Fill({{86, "中国大陆"}, {7, "Elsewhere"}});
    EXPECT_EQ(Label(0, "countrycodelabel1"), QStringLiteral("中国大陆"));
    list->Fill({});
    list->SetSelection(QStringLiteral("x +1"));
    list->SelectByCode(QStringLiteral("+86")); // the digits after "+" must match exactly
    EXPECT_EQ(list->GetCountryCode(), QStringLiteral("+1"));
    list->SelectByCode(QStringLiteral("86"));
    EXPECT_EQ(list->GetCountryCode(), QStringLiteral("+86"));
    EXPECT_EQ(list->GetCountryName(), QStringLiteral("中国大陆"));
    EXPECT_TRUE(Option(0)->IsSelected());
    EXPECT_FALSE(Option(1)->IsSelected());
}

TEST_F(CountryCodeListTest, ClicksOutsideHideTheListAndARowClickTakesItsCountry)
{
    list->Fill(kCountries);
    tree->Layout(QSize(300, 300));
    CControlUI *elsewhere = tree->Find(QStringLiteral("elsewhere"));

    TNotifyUI outside = Click(elsewhere, elsewhere->GetPos().center());
    EXPECT_FALSE(list->OnNotify(outside));
    EXPECT_FALSE(list->IsVisible());

    list->SetVisible(true);
    TNotifyUI row = Click(Option(1), Option(1)->GetPos().center());
    EXPECT_TRUE(list->OnNotify(row));
    EXPECT_TRUE(list->IsHover());
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(list->GetCountryCode(), QStringLiteral("+852"));

    // The option's selection change after the click does not take it again.
    list->SetVisible(true);
    TNotifyUI changed = row;
    changed.sType = QStringLiteral("selectchanged");
    EXPECT_FALSE(list->OnNotify(changed));
    EXPECT_TRUE(list->IsVisible());
}

TEST_F(CountryCodeListTest, TheWheelScrollsOnlyWhileThePointerIsOverTheList)
{
    list->Fill({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}});
    tree->Layout(QSize(300, 300));
    ASSERT_GT(list->GetScrollRange(), 100);
    const QRect rc = list->GetPos();
    const auto wheel = [](int delta) {
        return WPARAM(std::uint16_t(std::int16_t(delta))) << 16;
    };

    struct Case
    {
        const char *name;
        QPoint pointer;
        int delta;
        int scrollAfter;
    };
    const Case cases[] = {
        {"outside-does-not-scroll", rc.topLeft() - QPoint(0, 1), -120, 0},
        {"one-notch-down-moves-60", rc.center(), -120, 60},
        {"small-delta-truncates-toward-zero", rc.center(), -1, 60},
        {"odd-delta-halved", rc.center(), -3, 61},
        {"turned-away-scrolls-up", rc.center(), 120, 1},
        {"bottom-edge-counts-as-inside", QPoint(rc.left(), rc.top() + rc.height()), -120, 61},
        {"right-edge-is-outside", QPoint(rc.left() + rc.width(), rc.top()), -120, 61},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(list->OnMessage(WM_MOUSEMOVE, 0, MakePointParam(c.pointer)));
        EXPECT_TRUE(list->OnMessage(WM_MOUSEWHEEL, wheel(c.delta), 0));
        EXPECT_EQ(list->GetScrollPos(), c.scrollAfter);
    }
    EXPECT_FALSE(list->OnMessage(WM_LBUTTONDOWN, 0, 0));
}

TEST_F(CountryCodeListTest, HoverShowsTheRowsColoursFromTheWindowsTable)
{
    tree->pm.SetColor(20, QColor(0x33, 0x33, 0x33));
    tree->pm.SetColor(21, QColor(0xFF, 0x66, 0x00));
    list->Fill(kCountries);
    auto *item = dynamic_cast<CCountryCodeListItemUI *>(Row(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHotColorId(), 21);
    EXPECT_EQ(item->GetHotColor(), 0xFFFF6600u);

    TEventUI enter = controltest::Event(UIEVENT_MOUSEENTER, Option(0));
    Option(0)->DoEvent(enter);
    auto *name = FindChild<CLabelUI>(Row(0), QStringLiteral("countrycodelabel1"));
    auto *code = FindChild<CLabelUI>(Row(0), QStringLiteral("countrycodelabel2"));
    EXPECT_EQ(name->GetTextColor(), 0xFFFF6600u);
    EXPECT_EQ(code->GetTextColor(), 0xFFFF6600u);
    TEventUI leave = controltest::Event(UIEVENT_MOUSELEAVE, Option(0));
    Option(0)->DoEvent(leave);
    EXPECT_EQ(name->GetTextColor(), 0xFF333333u);

    // An id past the table resolves to 0; without ids the labels keep their colour.
    item->SetAttribute(QStringLiteral("itemhottextcolor"), QStringLiteral("300"));
    EXPECT_EQ(item->GetHotColor(), 0u);
    CCountryCodeListItemUI bare;
    bare.SetAttribute(QStringLiteral("itemhottextcolor"), QStringLiteral("21"));
    EXPECT_EQ(bare.GetHotColorId(), 21);
    EXPECT_EQ(bare.GetHotColor(), CCountryCodeListItemUI::kNoColor);
}
