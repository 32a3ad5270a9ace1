// The country codes and their cache, the number forms, the country list of the bind page and the
// confirm window.
#include "BindTestSupport.h"

#include "bind_country_list.h"
#include "bind_notice_form.h"
#include "bind_numbers.h"
#include "posted_message.h"

#include <optional>

namespace {

using namespace Tolv_DuiLib;
using Tolv::Model::CountryCodeList;

TEST(BindCountryCodes, ListElementsOfAnotherShapeAreSkipped)
{
    const struct
    {
        const char *name;
        const char *text;
        CountryCodeList list;
        std::string hash;
    } cases[] = {
        {"pairs",
         R"({"hash":"h","list":[["86","中国大陆"],["852","中国香港"]]})",
         {{"86", "中国大陆"}, {"852", "中国香港"}},
         "h"},
        {"three elements",
         R"({"hash":"h","list":[["86","中国大陆","x"],["1","美国","y"]]})",
         {},
         "h"},
        {"mixed",
         R"({"list":[["86","中国大陆"],"852",{"a":1},[1,"美国"]]})",
         {{"86", "中国大陆"}, {"1", "美国"}},
         ""},
        {"list not an array", R"({"hash":"h","list":{"86":"中国大陆"}})", {}, "h"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tolv::Model::CountryCodes codes;
        codes.parse(c.text);
        EXPECT_EQ(codes.list, c.list);
        EXPECT_EQ(codes.hash, c.hash);
    }
    Tolv::Model::CountryCodes kept;
    kept.hash = "old";
    kept.parse("not json");
    EXPECT_EQ(kept.hash, "old");
}

TEST(BindCountryCodes, TheCacheTakesOnlyANewHash)
{
    BindCountryCodeCache &cache = BindCountryCodeCache::Instance();
    Tolv::Model::CountryCodes first;
    first.hash = "cache-test-1";
    first.list = {{"86", "中国大陆"}};
    Tolv::Model::CountryCodes unhashed;
    unhashed.list = {{"1", "美国"}};
    Tolv::Model::CountryCodes same = unhashed;
    same.hash = first.hash;

    EXPECT_TRUE(cache.Offer(first));
    EXPECT_FALSE(cache.Offer(unhashed));
    EXPECT_FALSE(cache.Offer(same));
    EXPECT_EQ(cache.Hash(), "cache-test-1");
    EXPECT_EQ(cache.List(), first.list);
}

TEST(BindNumbers, WireAndDisplayForms)
{
    const struct
    {
        std::string wire;
        QString display;
        QString country;
        std::string national;
    } cases[] = {
        {"86-138****8888", "138****8888", "", "138****8888"},
        {"852-5555****", "+852 5555****", "+852", "5555****"},
        {"1-555-0100", "+1 555 0100", "+1", "555-0100"},
        {"13800001111", "+13800001111", "", "13800001111"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(BindNumbers::DisplayForm(c.wire), c.display);
        EXPECT_EQ(BindNumbers::CountryPart(c.wire), c.country);
        EXPECT_EQ(BindNumbers::NationalPart(c.wire), c.national);
    }
    EXPECT_EQ(BindNumbers::WireNumber("+86", "13800001111"), "86-13800001111");
    EXPECT_EQ(BindNumbers::WireNumber("+852", ""), "852-");
    EXPECT_EQ(BindNumbers::WireNumber("++1", "5"), "+1-5") << "one plus goes";
}

class BindListTest : public BindTest
{
protected:
    // The bind page with `count` countries to choose from.
    void openWithCountries(int count, const char *hashSeed)
    {
        QJsonArray countries;
        const char *const names[][2] = {{"86", "中国大陆"},
                                        {"852", "中国香港"},
                                        {"853", "中国澳门"},
                                        {"1", "美国"},
                                        {"44", "英国"}};
        for (int i = 0; i < count; ++i)
            countries.append(QJsonArray{names[i][0], names[i][1]});
        countries.append(QJsonArray{"999", hashSeed}); // a list of its own, with a new hash
        bindConfig(
            {{QStringLiteral("allow_oversea"), 1}, {QStringLiteral("country_codes"), countries}});
        ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
        list = static_cast<BindMobileUI::CPopupListUI *>(onPage(7, "country_code_list"));
    }
    void press(WPARAM key)
    {
        TEventUI event;
        event.Type = UIEVENT_KEYDOWN;
        event.chKey = key;
        list->DoEvent(event);
    }
    CControlUI *rowButton(int row)
    {
        return form->GetPaintManager().FindSubControlByName(
            list->GetItemAt(row), QStringLiteral("bind_mobile_list_item_btn"));
    }

    BindMobileUI::CPopupListUI *list = nullptr;
};

TEST_F(BindListTest, TheListGrowsWithItsRowsUpToItsMaximum)
{
    const struct
    {
        const char *name;
        int countries; // one more row is the list's own
        int height;
        bool scrolls;
    } cases[] = {{"four rows", 3, 119, true}, {"three rows", 2, 117, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWithCountries(c.countries, c.name));
        ASSERT_EQ(list->GetCount(), c.countries + 1);
        click(7, "countrycodebtn");
        formtest::Drain();
        ASSERT_TRUE(list->IsVisible());
        EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(7, "mobilenumtab"))->GetCurSel(), 1);
        EXPECT_EQ(list->GetPos().height(), c.height);
        EXPECT_EQ(list->GetScrollRange() > 0, c.scrolls);
        if (c.scrolls)
            shot(QStringLiteral("BindForm_country_list"));
        closeWindow();
    }
}

TEST_F(BindListTest, KeysMoveTheHighlightAroundTheEnds)
{
    ASSERT_NO_FATAL_FAILURE(openWithCountries(3, "keys"));
    EXPECT_EQ(list->GetCurrentIndex(), -1);
    press(VK_RETURN);
    EXPECT_EQ(textOn(7, "countrycodebtn"), QStringLiteral("+86")) << "nothing highlighted yet";
    press(VK_DOWN);
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    press(VK_UP);
    EXPECT_EQ(list->GetCurrentIndex(), 3);
    press(VK_DOWN);
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    press(VK_DOWN);
    list->SetVisible(true);
    press(VK_RETURN);
    formtest::Drain();
    EXPECT_EQ(textOn(7, "countrycodebtn"), QStringLiteral("+852"));
    EXPECT_FALSE(list->IsVisible());
}

TEST_F(BindListTest, ChoosingARowSelectsThenHidesOnce)
{
    ASSERT_NO_FATAL_FAILURE(openWithCountries(2, "choose"));
    click(7, "countrycodebtn");
    formtest::Drain();
    form->GetPaintManager().SendNotify(rowButton(1), QStringLiteral("click"));
    formtest::Drain();
    EXPECT_EQ(textOn(7, "countrycodebtn"), QStringLiteral("+852"));
    EXPECT_EQ(textOn(7, "ctcodeselectedlabel"), QStringLiteral("+852"));
    EXPECT_EQ(textOn(7, "ctnameselectedlabel"), QStringLiteral("中国香港"));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(7, "mobilenumtab"))->GetCurSel(), 0);

    QStringList events;
    list->SetCallbacks([&] { events << QStringLiteral("hide"); },
                       [&](const QString &code) { events << QStringLiteral("select ") + code; });
    list->SetVisible(true);
    form->GetPaintManager().SendNotify(rowButton(0), QStringLiteral("click"));
    formtest::Drain();
    list->Hide();
    EXPECT_EQ(events, (QStringList{"select 86", "hide"}));
}

TEST_F(BindListTest, AClickOutsideTheListClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(openWithCountries(2, "outside"));
    click(7, "countrycodebtn");
    formtest::Drain();
    ASSERT_TRUE(list->IsVisible());
    const QPoint inside = list->GetPos().center();
    form->SendMessage(WM_LBUTTONDOWN, 0, MakePointParam(inside));
    EXPECT_TRUE(list->IsVisible());
    form->SendMessage(WM_LBUTTONDOWN, 0, MakePointParam(QPoint(5, 5)));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(7, "mobilenumtab"))->GetCurSel(), 0);
}

TEST_F(BindListTest, WithoutOverseaNumbersTheListNeverOpens)
{
    bindConfig({{QStringLiteral("allow_oversea"), 0}});
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    list = static_cast<BindMobileUI::CPopupListUI *>(onPage(7, "country_code_list"));
    click(7, "countrycodebtn");
    formtest::Drain();
    EXPECT_FALSE(list->IsVisible());
    EXPECT_TRUE(static_cast<CButtonUI *>(onPage(7, "countrycodebtn"))->GetNormalImage().isEmpty());
    EXPECT_EQ(textOn(7, "countrycodebtn"), QStringLiteral("+86"));
}

TEST_F(BindListTest, ASecondWindowKeepsTheCachedListWhenTheHashMatches)
{
    ASSERT_NO_FATAL_FAILURE(openWithCountries(3, "cached"));
    const std::string hash = BindCountryCodeCache::Instance().Hash();
    closeWindow();
    ASSERT_NO_FATAL_FAILURE(open(Tolv::kSceneVerify, BindForm::kTabBindToSms));
    EXPECT_EQ(param(calls("config").last(), "country_codes_hash"), hash);
    EXPECT_EQ(BindCountryCodeCache::Instance().Hash(), hash);
    EXPECT_EQ(static_cast<BindMobileUI::CPopupListUI *>(onPage(7, "country_code_list"))->GetCount(),
              4);
}

class BindNoticeTest : public BindTest
{
protected:
    // Opens the confirm, which is open and holds the game's window once the call returns, then
    // acts on it; the close code.
    int run(const std::function<void(BindNoticeForm &)> &act)
    {
        std::optional<int> closed;
        BindNoticeForm::Open(gameWindow.Handle(), QStringLiteral("<f 14>是否确定</f>"),
                             [&](int code) { closed = code; });
        BindNoticeForm *notice = formtest::ShownWindow<BindNoticeForm>();
        EXPECT_NE(notice, nullptr);
        if (!notice)
            return -1;
        EXPECT_FALSE(gameWindow.isEnabled());
        tkit::PumpPostedMessages(0);
        EXPECT_FALSE(closed.has_value()) << "no answer before the player's";
        act(*notice);
        EXPECT_TRUE(pump([&] { return closed.has_value(); }));
        EXPECT_TRUE(gameWindow.isEnabled());
        EXPECT_EQ(formtest::ShownWindow<BindNoticeForm>(), nullptr);
        return closed.value_or(-1);
    }
};

TEST_F(BindNoticeTest, OnlyTheRightButtonConfirms)
{
    const struct
    {
        const char *name;
        std::function<void(BindNoticeForm &)> act;
        int result;
    } cases[] = {
        {"right",
         [](BindNoticeForm &n) {
             n.GetPaintManager().SendNotify(
                 n.GetPaintManager().FindControl(QStringLiteral("right")), QStringLiteral("click"));
         },
         BindNoticeForm::kConfirmed},
        {"left",
         [](BindNoticeForm &n) {
             n.GetPaintManager().SendNotify(n.GetPaintManager().FindControl(QStringLiteral("left")),
                                            QStringLiteral("click"));
         },
         BindNoticeForm::kCancelled},
        {"closed", [](BindNoticeForm &n) { n.Close(); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.act), c.result);
    }
    EXPECT_FALSE(logged("ctrl missed"));
}

} // namespace
