// The payment-method and verification-method grids: tiles from records, their logos, comment
// lines and corner tags, the selection, and the height the rows need.
#include "ControlTestSupport.h"

#include "control_utils.h"
#include "method_grid.h"
#include "rich_text.h"

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

std::unique_ptr<controltest::Tree> BuildGrids(int dpi = 96)
{
    return controltest::Build(
        "<VerticalLayout>"
        "<PayMethodGrid name=\"pay\" itemsize=\"180,60\" columns=\"3\" childpadding=\"20\"/>"
        "<VerifyMethodGrid name=\"verify\" itemsize=\"180,60\" columns=\"3\" childpadding=\"10\"/>"
        "</VerticalLayout>",
        QSize(600, 400), dpi);
}

PayMethodItem Method(const char *key, const char *comment = "", const char *tagText = "",
                     const char *tagKind = "", const char *url = "")
{
    PayMethodItem item;
    item.key = key;
    item.name = QString::fromLatin1(key).toUpper();
    item.comment = QString::fromLatin1(comment);
    item.tagText = QString::fromLatin1(tagText);
    item.tagKind = QString::fromLatin1(tagKind);
    item.iconUrl = url;
    return item;
}

CControlUI *TileChild(CContainerUI *grid, int tile, const char *name)
{
    return FindChild(grid->GetItemAt(tile), QString::fromLatin1(name));
}

} // namespace

TEST(PayMethodIcons, CoverTheKnownKeysExactly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"alipayqr", "img/icon_alipayScan.png"},     {"weixinpayqr", "img/icon_wechatScan.png"},
        {"tenpayqr", "img/icon_qqPay.png"},          {"ecard", "img/icon_PointCard.png"},
        {"alipay", "img/icon_alipay.png"},           {"weixinpay", "img/icon_wechatPay.png"},
        {"epay", "img/icon_OrlimarPay.png"},         {"mobilecard", "img/icon_phoneChargeCard.png"},
        {"douyinpayqr", "img/icon_douyinpayqr.png"}, {"epayqr", "img/icon_OrlimarScan.png"},
    };
    for (const auto &[key, image] : cases)
        EXPECT_EQ(GetPayMethodIconByName(key), std::optional<QString>(QString::fromLatin1(image)))
            << key;
    for (const char *key : {"mcpoint", "bankcard", "unionpay", "Alipay", ""})
        EXPECT_EQ(GetPayMethodIconByName(key), std::nullopt) << key;
}

TEST(PayMethodGrid, ACommentLiftsNameAndCommentByEightPixelsScaled)
{
    const controltest::ScopedControlSkin skin;
    struct Case
    {
        int dpi;
        int lift;
    };
    for (const Case &c : {Case{96, 8}, Case{120, 10}}) {
        SCOPED_TRACE(c.dpi);
        const auto tree = BuildGrids(c.dpi);
        auto *grid = tree->Find<CPayMethodGridUI>(QStringLiteral("pay"));
        grid->AddMethod(Method("alipay"), false);
        grid->AddMethod(Method("epay", "fee free"), false);
        tree->Layout(QSize(600, 400));
        const int plainName = TileChild(grid, 0, "paymethodname")->GetPos().top()
                              - grid->GetItemAt(0)->GetPos().top();
        const int liftedName = TileChild(grid, 1, "paymethodname")->GetPos().top()
                               - grid->GetItemAt(1)->GetPos().top();
        EXPECT_EQ(plainName, tree->pm.ScaleValue(19));
        EXPECT_EQ(plainName - liftedName, c.lift);
        EXPECT_FALSE(TileChild(grid, 0, "paymethodcomment")->IsVisible());
        CControlUI *comment = TileChild(grid, 1, "paymethodcomment");
        EXPECT_TRUE(comment->IsVisible());
        EXPECT_EQ(comment->GetText(), QStringLiteral("fee free"));
        EXPECT_EQ(comment->GetPos().top() - grid->GetItemAt(1)->GetPos().top(),
                  tree->pm.ScaleValue(42) - c.lift);
    }
}

TEST(PayMethodGrid, LogosComeFromTheTableAndTheIconLoader)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = BuildGrids();
    auto *grid = tree->Find<CPayMethodGridUI>(QStringLiteral("pay"));
    grid->AddMethod(Method("alipay", "", "", "", "https://icons.test/a.png"), false);
    QStringList loads;
    grid->SetIconLoader([&](CControlUI *logo, const std::string &url, const QString &name) {
        loads << logo->GetName() + QLatin1Char(' ') + QString::fromStdString(url) + QLatin1Char(' ')
                     + name;
    });
    grid->AddMethod(Method("alipay", "", "", "", "https://icons.test/a.png"), false);
    grid->AddMethod(Method("bankcard"), false); // no icon and no address: the logo stays empty
    grid->AddMethod(Method("unionpay", "", "", "", "https://icons.test/u.png"), false);

    EXPECT_EQ(TileChild(grid, 0, "paymethodlogo")->GetBkImage(),
              QStringLiteral("img/icon_alipay.png"));
    EXPECT_EQ(TileChild(grid, 2, "paymethodlogo")->GetBkImage(), QString());
    EXPECT_EQ(loads, (QStringList{
                         QStringLiteral("paymethodlogo https://icons.test/a.png payicon_alipay"),
                         QStringLiteral("paymethodlogo https://icons.test/u.png payicon_unionpay"),
                     }));
}

TEST(PayMethodGrid, CornerTagsShowTheirKind)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = BuildGrids();
    auto *grid = tree->Find<CPayMethodGridUI>(QStringLiteral("pay"));
    grid->AddMethod(Method("a"), false);
    grid->AddMethod(Method("b", "", "-10%"), false);
    grid->AddMethod(Method("c", "", "-20% off", "discount"), false);
    grid->AddMethod(Method("d", "", "Best", "recommend"), false);

    EXPECT_FALSE(TileChild(grid, 0, "paymethodtag")->IsVisible());
    auto *plain = static_cast<CLabelUI *>(TileChild(grid, 1, "paymethodtag"));
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_EQ(plain->GetText(), QStringLiteral("-10%"));
    EXPECT_EQ(plain->GetBkColor(), 0xFFFF9600u);
    EXPECT_EQ(plain->GetFixedWidth(), 40);

    auto *discount = static_cast<CLabelUI *>(TileChild(grid, 2, "paymethodtag"));
    EXPECT_EQ(discount->GetBkColor(), 0u);
    EXPECT_EQ(discount->GetBkImage(),
              QStringLiteral("file='img/pay/pay_label_discount.png' corner='6,6,6,6'"));
    EXPECT_EQ(discount->GetFixedWidth(),
              MeasureTextWidth(&tree->pm, discount->GetFont(), QStringLiteral("-20% off"), false)
                  + 16);
    EXPECT_EQ(TileChild(grid, 3, "paymethodtag")->GetBkImage(),
              QStringLiteral("file='img/pay/pay_label_recommend.png' corner='6,6,6,6'"));
}

TEST(PayMethodGrid, SelectionByRecordAndByKey)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = BuildGrids();
    auto *grid = tree->Find<CPayMethodGridUI>(QStringLiteral("pay"));
    EXPECT_EQ(grid->GetSelection().option, nullptr);
    grid->AddMethod(Method("alipay"), false);
    grid->AddMethod(Method("weixinpay"), true);
    grid->AddMethod(Method("epay"), false);
    EXPECT_EQ(grid->GetSelection().key, "weixinpay");
    EXPECT_NE(grid->GetSelection().option, nullptr);

    QStringList heard;
    struct Recorder : INotifyUI
    {
        QStringList *heard;
        void Notify(TNotifyUI &msg) override { *heard << msg.sType; }
    } recorder;
    recorder.heard = &heard;
    tree->pm.AddNotifier(&recorder);
    grid->SelectByKey("epay");
    EXPECT_EQ(grid->GetSelection().key, "epay");
    // The click, then the selection changes of the chosen tile and of the one that lost it.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("click"), QStringLiteral("selectchanged"),
                                  QStringLiteral("selectchanged")}));
    grid->SelectByKey("unknown");
    EXPECT_EQ(grid->GetSelection().key, "epay");
    tree->pm.RemoveNotifier(&recorder);

    grid->Clear();
    EXPECT_EQ(grid->GetCount(), 0);
    EXPECT_TRUE(grid->GetItems().empty());
    EXPECT_EQ(grid->GetSelection().key, "");
}

TEST(PayMethodGrid, FitHeightCountsTheRowsOfTheRecords)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = BuildGrids();
    auto *grid = tree->Find<CPayMethodGridUI>(QStringLiteral("pay"));
    grid->SetFixedHeight(33);
    EXPECT_EQ(grid->FitHeight(), 33); // no records: left as it is
    const std::pair<int, int> cases[] = {{1, 60}, {3, 60}, {4, 140}, {7, 220}};
    for (const auto &[records, height] : cases) {
        SCOPED_TRACE(records);
        grid->Clear();
        for (int i = 0; i < records; ++i)
            grid->AddMethod(Method("alipay"), false);
        EXPECT_EQ(grid->FitHeight(), height);
        EXPECT_EQ(grid->GetFixedHeight(), height);
    }
}

TEST(VerifyMethodGrid, TilesShowTheKindsLogoAndTheSelectionIsTheirRecord)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = BuildGrids();
    auto *grid = tree->Find<CVerifyMethodGridUI>(QStringLiteral("verify"));
    EXPECT_EQ(grid->GetSelection().kind, 0);
    EXPECT_EQ(grid->GetSelection().name, QString());
    const struct
    {
        int kind;
        const char *logo;
    } cases[] = {{0, "img/icon_mobile_verify.png"},
                 {1, "img/icon_safety_card_verify.png"},
                 {2, "img/icon_sorrel_verify.png"},
                 {7, ""}};
    for (const auto &c : cases)
        grid->AddMethod({c.kind, QStringLiteral("kind %1").arg(c.kind), QStringLiteral("kept")},
                        c.kind == 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TileChild(grid, i, "payverifymethodlogo")->GetBkImage(),
                  QString::fromLatin1(cases[i].logo));
        EXPECT_EQ(TileChild(grid, i, "payverifymethodname")->GetText(),
                  QStringLiteral("kind %1").arg(cases[i].kind));
    }
    const VerifyMethodItem selected = grid->GetSelection();
    EXPECT_EQ(selected.kind, 2);
    EXPECT_EQ(selected.extra, QStringLiteral("kept"));
}
