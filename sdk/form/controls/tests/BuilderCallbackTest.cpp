// The library's builder callback: its tags, matched exactly, and the tags other libraries add.
#include "ControlTestSupport.h"

#include "controls.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tolv_DuiLib;

TEST(BuilderCallback, MakesTheLibrarysControlForEachOfItsTags)
{
    const std::pair<const char *, const char *> cases[] = {
        {"MPng", "MpngAnimUI"},
        {"AutoCompleteList", "AutoCompleteListUI"},
        {"PayMethodGrid", "PayMethodGridUI"},
        {"VerifyMethodGrid", "VerifyMethodGridUI"},
        {"IconTextLayout", "IconTextLayoutUI"},
        {"WrapContentTextLayout", "WrapContentTextLayoutUI"},
        {"CountryCodeList", "CountryCodeListUI"},
        {"TextEx", "TextExUI"},
        {"RecentUsersList", "RecentUsersListUI"},
        {"PelvHistoryList", "PelvHistoryListUI"},
        {"MobileHistoryList", "MobileHistoryListUI"},
        {"AvatarIcon", "AvatarIconUI"},
        {"ScannerIcon", "ScannerIconUI"},
        {"CountryCodeListItem", "CountryCodeListItemUI"},
        {"CountryCodeOption", "CountryCodeOptionUI"},
        {"WebviewControl", "WebviewControlUI"},
    };
    CDialogBuilderCallbackEx &callback = CDialogBuilderCallbackEx::Instance();
    for (const auto &[tag, className] : cases) {
        SCOPED_TRACE(tag);
        std::unique_ptr<CControlUI> control(callback.CreateControl(QString::fromLatin1(tag)));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClass(), QString::fromLatin1(className));
    }
}

TEST(BuilderCallback, OtherSpellingsAndUnknownTagsMakeNothing)
{
    CDialogBuilderCallbackEx &callback = CDialogBuilderCallbackEx::Instance();
    for (const char *tag : {"autocompletelist", "TEXTEX", "Button", "NoSuchTag", ""})
        EXPECT_EQ(callback.CreateControl(QString::fromLatin1(tag)), nullptr) << tag;
}

TEST(BuilderCallback, ALayoutMixesLibraryAndKitControlsAndAddedTags)
{
    CDialogBuilderCallbackEx::AddControlFactory(
        QStringLiteral("TestAddedTag"), [] { return static_cast<CControlUI *>(new CButtonUI); });
    const auto tree = controltest::Build(
        "<VerticalLayout><TextEx name=\"ex\"/><Button name=\"kit\"/>"
        "<TestAddedTag name=\"added\"/><Unknown name=\"skipped\"/></VerticalLayout>",
        QSize(100, 100));
    ASSERT_NE(tree->root, nullptr);
    EXPECT_EQ(tree->Find(QStringLiteral("ex"))->GetClass(), QStringLiteral("TextExUI"));
    EXPECT_EQ(tree->Find(QStringLiteral("kit"))->GetClass(), QStringLiteral("ButtonUI"));
    EXPECT_EQ(tree->Find(QStringLiteral("added"))->GetClass(), QStringLiteral("ButtonUI"));
    EXPECT_EQ(tree->Find(QStringLiteral("skipped")), nullptr);
}
