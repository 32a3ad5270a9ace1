// The history lists: rows from records, the row handler's select and delete, the keys, and the
// height that follows the rows.
#include "ControlTestSupport.h"

#include "control_utils.h"
#include "popup_list.h"

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

class PopupListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = controltest::Build("<VerticalLayout>"
                                  "<PelvHistoryList name=\"pelv\" inset=\"0,2,0,2\" "
                                  "maxheight=\"130\" vscrollbar=\"true\"/>"
                                  "<MobileHistoryList name=\"mobile\"/>"
                                  "<RecentUsersList name=\"recent\"/>"
                                  "<Control/></VerticalLayout>",
                                  QSize(300, 600));
        pelv = tree->Find<CPelvHistoryListUI>(QStringLiteral("pelv"));
        mobile = tree->Find<CMobileHistoryListUI>(QStringLiteral("mobile"));
        recent = tree->Find<CRecentUsersListUI>(QStringLiteral("recent"));
        ASSERT_TRUE(pelv && mobile && recent);
    }

    void Click(CControlUI *control)
    {
        tree->pm.SendNotify(control, QStringLiteral("click"));
        kittest::Drain();
    }
    static CControlUI *Child(CPopupListUI *list, int row, const QString &name)
    {
        return FindChild(list->GetItemAt(row), name);
    }
    static int SelectedRow(CPopupListUI *list)
    {
        for (int i = 0; i < list->GetCount(); ++i) {
            auto *option = FindChild<COptionUI>(list->GetItemAt(i), list->GetOptionName());
            if (option && option->IsSelected())
                return i;
        }
        return -1;
    }

    const controltest::ScopedControlSkin skin;
    std::unique_ptr<controltest::Tree> tree;
    CPelvHistoryListUI *pelv = nullptr;
    CMobileHistoryListUI *mobile = nullptr;
    CRecentUsersListUI *recent = nullptr;
};

} // namespace

TEST_F(PopupListTest, RecordsWithAnEmptyRequiredFieldAddNoRow)
{
    pelv->AddItem(QString(), QStringLiteral("data"));
    pelv->AddItem(QStringLiteral("name"), QString());
    mobile->AddItem(QString(), QStringLiteral("data"));
    const RecentUserItem incomplete[] = {
        {QString(), QStringLiteral("shown"), QStringLiteral("data"), QString()},
        {QStringLiteral("img/icon_mail.png"), QString(), QStringLiteral("data"), QString()},
        {QStringLiteral("img/icon_mail.png"), QStringLiteral("shown"), QString(), QString()},
    };
    for (const RecentUserItem &item : incomplete)
        recent->AddItem(item, 1);
    EXPECT_EQ(pelv->GetCount() + mobile->GetCount() + recent->GetCount(), 0);

    pelv->AddItem(QStringLiteral("player@orlimar.test"), QStringLiteral("u1"));
    ASSERT_EQ(pelv->GetCount(), 1);
    EXPECT_EQ(Child(pelv, 0, QStringLiteral("pelv_history_list_item_name"))->GetText(),
              QStringLiteral("player@orlimar.test"));
    EXPECT_EQ(pelv->GetItemAt(0)->GetUserData(), QStringLiteral("u1"));
}

TEST_F(PopupListTest, MobileRowsShowTheCodeTheSplitCallbackFinds)
{
    mobile->AddItem(QStringLiteral("13800000000"), QStringLiteral("m0"));
    MobileHistoryCallbacks callbacks;
    callbacks.split = [](const QString &name, QString &code, QString &display) {
        code = name.section(QLatin1Char('-'), 0, 0);
        display = name.section(QLatin1Char('-'), 1);
    };
    mobile->SetCallbacks(callbacks);
    mobile->AddItem(QStringLiteral("852-91234567"), QStringLiteral("m1"));

    CControlUI *noCode = Child(mobile, 0, QStringLiteral("mobile_history_list_item_ctcode"));
    EXPECT_FALSE(noCode->IsVisible());
    EXPECT_EQ(Child(mobile, 0, QStringLiteral("mobile_history_list_item_name"))->GetText(),
              QStringLiteral("13800000000"));
    CControlUI *code = Child(mobile, 1, QStringLiteral("mobile_history_list_item_ctcode"));
    EXPECT_TRUE(code->IsVisible());
    EXPECT_EQ(code->GetText(), QStringLiteral("+852"));
    EXPECT_EQ(code->GetFixedWidth(), 74);
    EXPECT_EQ(Child(mobile, 1, QStringLiteral("mobile_history_list_item_name"))->GetText(),
              QStringLiteral("91234567"));
}

TEST_F(PopupListTest, RecentUserRowsCarryIconsTextAndTag)
{
    recent->AddItem({QStringLiteral("img/icon_mail.png"), QStringLiteral("Shown name"),
                     QStringLiteral("r1"), QString()},
                    17);
    recent->AddItem({QStringLiteral("img/icon_phone.png"), QStringLiteral("Other"),
                     QStringLiteral("r2"), QStringLiteral("img/icon_platform_ad.png")},
                    -2);
    ASSERT_EQ(recent->GetCount(), 2);
    EXPECT_EQ(recent->GetItemAt(0)->GetTag(), 17u);
    EXPECT_EQ(Child(recent, 0, QStringLiteral("recent_user_list_item_option"))->GetText(),
              QStringLiteral("Shown name"));
    EXPECT_EQ(Child(recent, 0, QStringLiteral("recent_user_list_item_platform_icon"))->GetBkImage(),
              QString());
    EXPECT_EQ(Child(recent, 1, QStringLiteral("recent_user_list_item_icon"))->GetBkImage(),
              QStringLiteral("img/icon_phone.png"));
    EXPECT_EQ(Child(recent, 1, QStringLiteral("recent_user_list_item_platform_icon"))->GetBkImage(),
              QStringLiteral("img/icon_platform_ad.png"));

    QStringList calls;
    RecentUsersCallbacks callbacks;
    callbacks.onSelect = [&](const QString &text, int tag) {
        calls << QStringLiteral("select %1 %2").arg(text).arg(tag);
    };
    callbacks.onDelete = [&](const QString &text, int tag) {
        calls << QStringLiteral("delete %1 %2").arg(text).arg(tag);
    };
    callbacks.onHide = [&] {
        calls << QStringLiteral("hide");
    };
    recent->SetCallbacks(callbacks);
    Click(Child(recent, 1, QStringLiteral("recent_user_list_item_delete")));
    Click(Child(recent, 0, QStringLiteral("recent_user_list_item_option")));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("delete r2 -2"), QStringLiteral("select r1 17"),
                                  QStringLiteral("hide")}));
    EXPECT_EQ(recent->GetCount(), 1);
}

TEST_F(PopupListTest, ARowClickSelectsAndHidesAndDeleteAsksFirst)
{
    for (const char *name : {"a", "b", "c"})
        pelv->AddItem(QString::fromLatin1(name), QStringLiteral("row-") + QLatin1String(name));
    QStringList calls;
    std::function<void()> confirm; // the question's answer, given when the test says
    PopupListCallbacks callbacks;
    callbacks.onHide = [&] {
        calls << QStringLiteral("hide");
    };
    callbacks.onSelect = [&](const QString &text) {
        calls << QStringLiteral("select ") + text;
    };
    callbacks.confirmDelete = [&](std::function<void()> confirmed) {
        calls << QStringLiteral("confirm");
        confirm = std::move(confirmed);
    };
    callbacks.onDelete = [&](const QString &text) {
        calls << QStringLiteral("delete ") + text;
    };
    pelv->SetCallbacks(callbacks);

    Click(Child(pelv, 1, QStringLiteral("pelv_history_list_item_delete")));
    EXPECT_EQ(pelv->GetCount(), 3); // refused: never confirmed
    CControlUI *deleteButton = Child(pelv, 1, QStringLiteral("pelv_history_list_item_delete"));
    tree->pm.SetFocus(deleteButton);
    ASSERT_EQ(tree->pm.GetFocus(), deleteButton);
    Click(deleteButton);
    EXPECT_EQ(pelv->GetCount(), 3) << "nothing goes before the answer";
    ASSERT_TRUE(confirm);
    confirm();
    EXPECT_EQ(pelv->GetCount(), 2);
    EXPECT_EQ(tree->pm.GetFocus(), nullptr); // nothing of the deleted row is left behind
    EXPECT_TRUE(pelv->IsVisible());          // the list stays open
    EXPECT_EQ(pelv->GetFixedHeight(), 2 * 42 + 4);

    tree->pm.SendNotify(Child(pelv, 1, QStringLiteral("pelv_history_list_item_option")),
                        QStringLiteral("selectchanged"));
    Click(Child(pelv, 1, QStringLiteral("pelv_history_list_item_option")));
    EXPECT_FALSE(pelv->IsVisible());
    pelv->Hide(); // already hidden: on-hide is not called again
    EXPECT_EQ(calls, (QStringList{QStringLiteral("confirm"), QStringLiteral("confirm"),
                                  QStringLiteral("delete row-b"), QStringLiteral("select row-c"),
                                  QStringLiteral("hide")}));

    // Without confirm-delete the row goes at once; without callbacks nothing is called.
    pelv->SetCallbacks({});
    pelv->SetVisible(true);
    Click(Child(pelv, 0, QStringLiteral("pelv_history_list_item_delete")));
    EXPECT_EQ(pelv->GetCount(), 1);
    EXPECT_EQ(calls.size(), 5);
}

TEST_F(PopupListTest, KeysMoveTheSelectionAcrossVisibleRowsAndEnterActivates)
{
    for (int i = 0; i < 4; ++i)
        pelv->AddItem(QString::number(i), QStringLiteral("row-%1").arg(i));
    tree->Layout(QSize(300, 600));
    QStringList selected;
    PopupListCallbacks callbacks;
    callbacks.onSelect = [&](const QString &text) {
        selected << text;
    };
    pelv->SetCallbacks(callbacks);

    const auto key = [&](WPARAM vk) {
        TEventUI event = controltest::Event(UIEVENT_KEYDOWN, pelv, vk);
        pelv->DoEvent(event);
    };
    EXPECT_EQ(pelv->GetCurrentIndex(), -1);
    key(VK_DOWN); // from -1 downwards: row 0
    EXPECT_EQ(pelv->GetCurrentIndex(), 0);
    EXPECT_EQ(SelectedRow(pelv), 0);
    key(VK_UP); // upwards from row 0: the last row
    EXPECT_EQ(pelv->GetCurrentIndex(), 3);
    EXPECT_EQ(SelectedRow(pelv), 3);

    pelv->GetItemAt(1)->SetVisible(false);
    pelv->MoveSelection(false); // from 3 up: 2
    pelv->MoveSelection(false); // 1 is hidden: 0
    EXPECT_EQ(pelv->GetCurrentIndex(), 0);
    pelv->GetItemAt(0)->SetEnabled(false);
    pelv->MoveSelection(false); // wraps to 3
    pelv->MoveSelection(true);  // past the last: 0 is disabled, 1 hidden, 2 found
    EXPECT_EQ(pelv->GetCurrentIndex(), 2);

    key(VK_RETURN);
    kittest::Drain();
    EXPECT_EQ(selected, QStringList{QStringLiteral("row-2")});
    EXPECT_FALSE(pelv->IsVisible());
}

TEST_F(PopupListTest, SearchingUpwardsStopsAtTheFirstRow)
{
    for (int i = 0; i < 3; ++i)
        pelv->AddItem(QString::number(i), QStringLiteral("row-%1").arg(i));
    pelv->GetItemAt(0)->SetEnabled(false);
    pelv->MoveSelection(true); // -1 -> 0, disabled; downwards 1
    EXPECT_EQ(pelv->GetCurrentIndex(), 1);
    pelv->MoveSelection(false); // 0 is disabled and nothing lies above: the index stays 0
    EXPECT_EQ(pelv->GetCurrentIndex(), 0);
    EXPECT_EQ(SelectedRow(pelv), 1);
    pelv->ActivateCurrent(); // a disabled row is not activated
    EXPECT_TRUE(pelv->IsVisible());
}

TEST_F(PopupListTest, HeightFollowsTheRowsUpToTheMaximum)
{
    const int inset = 4;
    struct Case
    {
        int rows;
        int height;
    };
    for (const Case &c : {Case{1, 42 + inset}, Case{3, 3 * 42 + inset}, Case{4, 130}}) {
        SCOPED_TRACE(c.rows);
        pelv->RemoveAll();
        EXPECT_EQ(pelv->GetFixedHeight(), inset);
        for (int i = 0; i < c.rows; ++i)
            pelv->AddItem(QString::number(i), QString::number(i));
        EXPECT_EQ(pelv->GetFixedHeight(), c.height);
    }
    CLabelUI stranger;
    pelv->RemoveRow(&stranger); // not a row: nothing changes
    EXPECT_EQ(pelv->GetCount(), 4);
}

TEST_F(PopupListTest, TheCurrentRowScrollsIntoView)
{
    for (int i = 0; i < 6; ++i)
        pelv->AddItem(QString::number(i), QString::number(i));
    tree->Layout(QSize(300, 600));
    ASSERT_EQ(pelv->GetPos().height(), 130);
    for (int i = 0; i < 4; ++i)
        pelv->MoveSelection(true);
    tree->Layout(QSize(300, 600));
    const QRect list = pelv->GetPos();
    const QRect row = pelv->GetItemAt(3)->GetPos();
    EXPECT_EQ(row.top() + row.height(), list.top() + list.height() - 2);
    for (int i = 0; i < 3; ++i)
        pelv->MoveSelection(true); // rows 4 and 5, then row 0 above the visible area
    EXPECT_EQ(pelv->GetCurrentIndex(), 0);
    tree->Layout(QSize(300, 600));
    EXPECT_EQ(pelv->GetScrollPos(), 0);
}
