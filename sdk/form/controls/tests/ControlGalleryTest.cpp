// Pictures of the library's controls in a window, for review.
#include "ControlTestSupport.h"

#include "auto_complete_list.h"
#include "country_code_list.h"
#include "method_grid.h"
#include "popup_list.h"
#include "rich_text.h"

#include "SaveShot.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

const QByteArray kGallery = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="640,420">
    <HorizontalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10" childpadding="10">
        <VerticalLayout width="300" childpadding="8">
            <AutoCompleteList name="complete" bordercolor="#FFDDDDDD" bordersize="1"/>
            <PelvHistoryList name="pelv" bordercolor="#FFDDDDDD" bordersize="1"/>
            <RecentUsersList name="recent" bordercolor="#FFDDDDDD" bordersize="1"/>
            <Text name="rich" height="40" linkcolor="#FF0066CC" textcolor="#FF333333"/>
        </VerticalLayout>
        <VerticalLayout childpadding="8">
            <CountryCodeList name="country" height="126" vscrollbar="true" bordercolor="#FFDDDDDD" bordersize="1"/>
            <PayMethodGrid name="pay" itemsize="180,60" columns="1" childpadding="10"/>
        </VerticalLayout>
    </HorizontalLayout>
</Window>
)";

// A window over the gallery layout, built with the library's builder callback.
class GalleryWindow : public kittest::SkinWindow
{
public:
    GalleryWindow()
        : kittest::SkinWindow(QString())
    {}

protected:
    LRESULT OnCreate() override
    {
        m_pm.Init(this);
        m_pm.LoadValues(QStringLiteral("values/common.xml"));
        CDialogBuilder builder;
        CControlUI *root
            = builder.CreateFromXml(kGallery, &CDialogBuilderCallbackEx::Instance(), &m_pm);
        if (!root)
            return -1;
        m_pm.AttachDialog(root);
        controltest::AddTestImages(m_pm);
        return 0;
    }
};

} // namespace

TEST(ControlGallery, ListsGridsAndRichText)
{
    const controltest::ScopedControlSkin skin;

    GalleryWindow window;
    ASSERT_TRUE(window.CreateOver(0, QSize(640, 420)));
    auto &pm = window.GetPaintManager();
    auto *complete
        = dynamic_cast<CAutoCompleteListUI *>(pm.FindControl(QStringLiteral("complete")));
    auto *pelv = dynamic_cast<CPelvHistoryListUI *>(pm.FindControl(QStringLiteral("pelv")));
    auto *recent = dynamic_cast<CRecentUsersListUI *>(pm.FindControl(QStringLiteral("recent")));
    auto *country = dynamic_cast<CCountryCodeListUI *>(pm.FindControl(QStringLiteral("country")));
    auto *pay = dynamic_cast<CPayMethodGridUI *>(pm.FindControl(QStringLiteral("pay")));
    auto *rich = dynamic_cast<CTextUI *>(pm.FindControl(QStringLiteral("rich")));
    ASSERT_TRUE(complete && pelv && recent && country && pay && rich);

    complete->Build();
    complete->Filter(QStringLiteral("player@m"));
    complete->MoveSelection(true);
    pelv->AddItem(QStringLiteral("player@orlimar.test"), QStringLiteral("u1"));
    pelv->AddItem(QStringLiteral("second@mail.orlimar.test"), QStringLiteral("u2"));
    recent->AddItem({QStringLiteral("img/icon_mail.png"), QStringLiteral("Recent player 玩家"),
                     QStringLiteral("r1"), QString()},
                    1);
    country->Fill({{86, "中国大陆"}, {852, "中国香港"}, {853, "中国澳门"}, {1, "United States"}});
    country->SelectByCode(QStringLiteral("852"));
    PayMethodItem alipay;
    alipay.key = "alipay";
    alipay.name = QStringLiteral("Alipay");
    alipay.comment = QStringLiteral("No fee today");
    alipay.tagText = QStringLiteral("-10%");
    alipay.tagKind = QStringLiteral("discount");
    pay->AddMethod(alipay, true);
    PayMethodItem card;
    card.key = "bankcard";
    card.name = QStringLiteral("Bank card");
    card.tagText = QStringLiteral("New");
    pay->AddMethod(card, false);
    pay->FitHeight();
    rich->SetText(
        QStringLiteral("Read the <a terms>terms</a> and the <a privacy>privacy policy</a>"));
    ApplyRichText(rich);

    window.ShowWindow(true, false);
    kittest::Drain();
    EXPECT_TRUE(saveShot(window.GetWidget(), QStringLiteral("controls")));
    EXPECT_EQ(rich->GetLinkCount(), 2);
    EXPECT_EQ(rich->GetLinkContent(1), QStringLiteral("privacy"));
}
