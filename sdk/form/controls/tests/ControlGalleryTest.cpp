// Pictures of the library's controls in a window over the game's window, at 100 % and 150 %,
// for review: the completion, history and country lists, the pay grid with its corner tags and
// the verify grid, icon-text rows in three gravities and rich text with links.
#include "ControlTestSupport.h"

#include "auto_complete_list.h"
#include "country_code_list.h"
#include "method_grid.h"
#include "popup_list.h"
#include "rich_text.h"
#include "text_layout.h"
#include "tolv_config.h"

#include "SaveShot.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

const QSize kGallerySize(640, 620);

const QByteArray kGallery = R"(<?xml version="1.0" encoding="utf-8"?>
<Window>
    <HorizontalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10" childpadding="10">
        <VerticalLayout width="300" childpadding="8">
            <AutoCompleteList name="complete" bordercolor="#FFDDDDDD" bordersize="1"/>
            <PelvHistoryList name="pelv" bordercolor="#FFDDDDDD" bordersize="1"/>
            <MobileHistoryList name="mobile" bordercolor="#FFDDDDDD" bordersize="1"/>
            <RecentUsersList name="recent" bordercolor="#FFDDDDDD" bordersize="1"/>
            <Text name="rich" height="40" linkcolor="#FF0066CC" textcolor="#FF333333"/>
        </VerticalLayout>
        <VerticalLayout childpadding="8">
            <CountryCodeList name="country" height="126" vscrollbar="true" bordercolor="#FFDDDDDD" bordersize="1"/>
            <PayMethodGrid name="pay" itemsize="180,60" columns="1" childpadding="10"/>
            <VerifyMethodGrid name="verify" itemsize="180,60" columns="1" childpadding="10"/>
            <IconTextLayout name="left" height="28" gravity="left" bkcolor="#FFF4F6FA"><Control width="20" height="20" padding="0,4,6,0" bkimage="img/icon_mail.png"/><Label height="20" padding="0,4,0,0" text="Account centre"/></IconTextLayout>
            <IconTextLayout name="center" height="28" gravity="center" bkcolor="#FFF4F6FA"><Control width="20" height="20" padding="0,4,6,0" bkimage="img/icon_mail.png"/><Label height="20" padding="0,4,0,0" text="Account centre"/></IconTextLayout>
            <IconTextLayout name="right" height="28" gravity="right" bkcolor="#FFF4F6FA"><Control width="20" height="20" padding="0,4,6,0" bkimage="img/icon_mail.png"/><Label height="20" padding="0,4,0,0" text="Account centre"/></IconTextLayout>
        </VerticalLayout>
    </HorizontalLayout>
</Window>
)";

// A window over the gallery layout at a DPI, built with the library's builder callback.
class GalleryWindow : public kittest::SkinWindow
{
public:
    explicit GalleryWindow(int dpi)
        : kittest::SkinWindow(QString())
        , m_dpi(dpi)
    {}

protected:
    LRESULT OnCreate() override
    {
        m_pm.Init(this);
        m_pm.SetDPI(m_dpi);
        CDialogBuilder builder;
        CControlUI *root
            = builder.CreateFromXml(kGallery, &CDialogBuilderCallbackEx::Instance(), &m_pm);
        if (!root)
            return -1;
        m_pm.AttachDialog(root);
        controltest::AddTestImages(m_pm);
        return 0;
    }

private:
    int m_dpi;
};

template<class T>
T *Find(CPaintManagerUI &pm, const char *name)
{
    return dynamic_cast<T *>(pm.FindControl(QString::fromLatin1(name)));
}

void Fill(CPaintManagerUI &pm)
{
    auto *complete = Find<CAutoCompleteListUI>(pm, "complete");
    auto *pelv = Find<CPelvHistoryListUI>(pm, "pelv");
    auto *mobile = Find<CMobileHistoryListUI>(pm, "mobile");
    auto *recent = Find<CRecentUsersListUI>(pm, "recent");
    auto *country = Find<CCountryCodeListUI>(pm, "country");
    auto *pay = Find<CPayMethodGridUI>(pm, "pay");
    auto *verify = Find<CVerifyMethodGridUI>(pm, "verify");
    auto *rich = Find<CTextUI>(pm, "rich");
    ASSERT_TRUE(complete && pelv && mobile && recent && country && pay && verify && rich);

    complete->Build();
    complete->Filter(QStringLiteral("player@m"));
    complete->MoveSelection(true);
    pelv->AddItem(QStringLiteral("player@orlimar.test"), QStringLiteral("u1"));
    pelv->AddItem(QStringLiteral("second@mail.orlimar.test"), QStringLiteral("u2"));
    MobileHistoryCallbacks split;
    split.split = [](const QString &name, QString &code, QString &display) {
        code = QStringLiteral("852");
        display = name.right(8);
    };
    mobile->SetCallbacks(split);
    mobile->AddItem(QStringLiteral("85261234567"), QStringLiteral("m1"));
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
    card.tagKind = QStringLiteral("recommend");
    pay->AddMethod(card, false);
    pay->FitHeight();
    verify->AddMethod({VerifyMethodItem::SecurityMobile, QStringLiteral("Mobile"), QString()}, true);
    verify->AddMethod({VerifyMethodItem::OneTimeToken, QStringLiteral("Token"), QString()}, false);

    rich->SetText(
        QStringLiteral("Read the <a terms>terms</a> and the <a privacy>privacy policy</a>"));
    ApplyRichText(rich);
}

} // namespace

TEST(ControlGallery, ListsGridsTextLayoutsAndRichText)
{
    const controltest::ScopedControlSkin skin;
    // The completion list offers the library's mail-domain suffixes, as shipped.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("tolv.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"tolv/mail/suffix1": "@orlimar.test", "tolv/mail/suffix2":
                     "@mail.orlimar.test", "tolv/mail/suffix3": "@vip.orlimar.test"})");
    config.close();
    TolvConfig::LoadFrom(config.fileName().toStdString());
    QWidget game;
    game.resize(1280, 800);
    game.show();
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        GalleryWindow window(96 * zoom / 100);
        ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId()), kGallerySize * zoom / 100));
        CPaintManagerUI &pm = window.GetPaintManager();
        ASSERT_NO_FATAL_FAILURE(Fill(pm));
        window.ShowWindow(true, false);
        kittest::Drain();
        EXPECT_TRUE(saveShot(window.GetWidget(), QStringLiteral("controls_%1").arg(zoom)));

        auto *rich = Find<CTextUI>(pm, "rich");
        EXPECT_EQ(rich->GetLinkCount(), 2);
        EXPECT_EQ(rich->GetLinkContent(1), QStringLiteral("privacy"));
        const QRect left = Find<CControlUI>(pm, "left")->GetPos();
        const auto labelOf = [&pm](const char *row) {
            return static_cast<CContainerUI *>(Find<CControlUI>(pm, row))->GetItemAt(1)->GetPos();
        };
        EXPECT_EQ(labelOf("left").left() - left.left(), 26 * zoom / 100) << "icon and gap first";
        EXPECT_EQ(labelOf("right").right(), left.right()) << "the right row ends at its edge";
        EXPECT_GT(labelOf("center").left(), labelOf("left").left());
        EXPECT_LT(labelOf("center").left(), labelOf("right").left());
    }
}
