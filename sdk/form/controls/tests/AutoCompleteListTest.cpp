// The account-name completion list: which suffix rows a typed text offers, their texts, the
// height that follows, moving the selection and hiding on a press outside.
#include "ControlTestSupport.h"

#include "auto_complete_list.h"
#include "control_utils.h"
#include "tolv_config.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

const QStringList kSuffixes{QStringLiteral("@orlimar.test"), QStringLiteral("@mail.orlimar.test"),
                            QStringLiteral("@vip.orlimar.test")};

class AutoCompleteListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = controltest::Build("<VerticalLayout name=\"body\" inset=\"0,10,0,0\"/>",
                                  QSize(300, 400));
        list = new CAutoCompleteListUI(kSuffixes);
        list->SetAttribute(QStringLiteral("inset"), QStringLiteral("0,4,0,4"));
        static_cast<CContainerUI *>(tree->root)->Add(list);
        list->Build();
        tree->Layout(QSize(300, 400));
    }

    QString Label(int row) const
    {
        return FindChild(list->GetItemAt(row), QStringLiteral("pelvautocompletelabel"))->GetText();
    }
    COptionUI *Option(int row) const
    {
        return FindChild<COptionUI>(list->GetItemAt(row), QStringLiteral("pelvautocompleteoption"));
    }
    int SelectedRow() const
    {
        for (int i = 0; i < list->GetCount(); ++i) {
            if (Option(i)->IsSelected())
                return i;
        }
        return -1;
    }
    QString Offered() const
    {
        QString bits;
        for (int i = 0; i < 3; ++i)
            bits += list->IsOffered(i) && list->GetItemAt(i)->IsVisible() ? QLatin1Char('1')
                                                                          : QLatin1Char('0');
        return bits;
    }

    const controltest::ScopedControlSkin skin;
    std::unique_ptr<controltest::Tree> tree;
    CAutoCompleteListUI *list = nullptr;
};

} // namespace

TEST_F(AutoCompleteListTest, BuildsOneRowPerSuffixOnce)
{
    ASSERT_EQ(list->GetCount(), 3);
    list->Build();
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetFixedHeight(), 3 * 42 + 8);
}

TEST_F(AutoCompleteListTest, FilterOffersTheSuffixesThatContinueTheTypedDomain)
{
    const QString longName(80, QLatin1Char('a'));
    const QString nearlyLong(75, QLatin1Char('b'));
    struct Case
    {
        const char *name;
        QString typed;
        const char *offered;
        QString firstLabel;
        int height;
    };
    const Case cases[] = {
        {"no-at-sign-offers-all", QStringLiteral("player"), "111",
         QStringLiteral("player@orlimar.test"), 3 * 42 + 8},
        {"bare-at-sign-offers-all", QStringLiteral("player@"), "111",
         QStringLiteral("player@orlimar.test"), 3 * 42 + 8},
        {"beginning-of-one-suffix", QStringLiteral("player@m"), "010",
         QStringLiteral("player@orlimar.test"), 42 + 8},
        {"two-at-signs-split-at-the-last", QStringLiteral("a@b@v"), "001",
         QStringLiteral("a@b@orlimar.test"), 42 + 8},
        {"comparison-is-case-sensitive", QStringLiteral("p@M"), "000",
         QStringLiteral("p@orlimar.test"), 0},
        {"domain-longer-than-every-suffix", QStringLiteral("p@orlimar.testx"), "000",
         QStringLiteral("p@orlimar.test"), 0},
        {"long-prefix-cut-to-79", longName, "111", QString(79, QLatin1Char('a')), 3 * 42 + 8},
        {"suffix-cut-where-room-ends", nearlyLong, "111", nearlyLong + QStringLiteral("@orl"),
         3 * 42 + 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->Filter(c.typed);
        EXPECT_EQ(Offered(), QString::fromLatin1(c.offered));
        EXPECT_EQ(Label(0), c.firstLabel);
        EXPECT_EQ(Option(0)->GetUserData(), c.firstLabel);
        EXPECT_EQ(list->GetFixedHeight(), c.height);
        // The list sits below the top edge, so its rectangle follows at once.
        EXPECT_EQ(list->GetPos().height(), c.height);
    }
    list->Filter(QStringLiteral("x@v"));
    EXPECT_EQ(Label(2), QStringLiteral("x@vip.orlimar.test"));
}

TEST_F(AutoCompleteListTest, MoveSelectionStepsOverTheRowsNotOffered)
{
    list->Filter(QStringLiteral("player"));
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("player"));
    list->MoveSelection(true); // nothing selected: the first offered row
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("player@orlimar.test"));
    list->MoveSelection(true);
    EXPECT_EQ(SelectedRow(), 1);
    list->MoveSelection(false);
    list->MoveSelection(false); // before the first row comes the last
    EXPECT_EQ(SelectedRow(), 2);
    list->MoveSelection(true); // after the last row comes the first
    EXPECT_EQ(SelectedRow(), 0);

    list->Filter(QStringLiteral("player@v")); // row 0 stays selected but is no longer offered
    list->MoveSelection(false);
    EXPECT_EQ(SelectedRow(), 2);
    list->MoveSelection(true); // the only offered row: it stays
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("player@vip.orlimar.test"));

    list->Filter(QStringLiteral("player@x"));
    list->ClearSelection();
    list->MoveSelection(true); // nothing offered: nothing selected
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("player@x"));
}

TEST_F(AutoCompleteListTest, ALeftPressOutsideHidesTheList)
{
    list->Filter(QStringLiteral("player"));
    const QRect rc = list->GetPos();
    EXPECT_FALSE(list->OnMessage(WM_MOUSEMOVE, 0, MakePointParam(rc.topLeft() - QPoint(5, 5))));
    EXPECT_TRUE(list->OnMessage(WM_LBUTTONDOWN, 0, MakePointParam(rc.center())));
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(list->OnMessage(WM_LBUTTONDOWN, 0,
                                MakePointParam(QPoint(rc.left() + rc.width(), rc.top()))));
    EXPECT_FALSE(list->IsVisible());
}

TEST(AutoCompleteSuffixes, ComeFromTheLibrarysSettings)
{
    const controltest::ScopedControlSkin skin;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tolv.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"tolv/mail/suffix1": "@one.test", "tolv/mail/suffix2": "@two.test",
                   "tolv/mail/suffix3": "@three.test"})");
    file.close();
    TolvConfig::LoadFrom(config.toStdString());

    const auto tree = controltest::Build(
        "<VerticalLayout><AutoCompleteList name=\"list\"/></VerticalLayout>", QSize(300, 200));
    auto *list = tree->Find<CAutoCompleteListUI>(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    list->Build();
    list->Filter(QStringLiteral("me@t"));
    QStringList offered;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->IsOffered(i))
            offered << FindChild(list->GetItemAt(i), QStringLiteral("pelvautocompletelabel"))
                           ->GetText();
    }
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("me@two.test"), QStringLiteral("me@three.test")}));
}
