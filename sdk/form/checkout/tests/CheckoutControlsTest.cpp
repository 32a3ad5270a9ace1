// The checkout layouts' tags: nothing until the payment windows add them to the library's
// builder callback, then each makes its container, which takes the layout's children.
#include "checkout_controls.h"

#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "paint_manager.h"

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

const QByteArray kLayout = R"(<Window size="400,300"><VerticalLayout>
    <CheckoutMethodGrid name="grid" columns="2"><Label name="grid_child"/></CheckoutMethodGrid>
    <CheckoutSelectPage name="select" virtualwnd="page_checkout_select"><Button name="lastpay"/></CheckoutSelectPage>
    <CheckoutResultPage name="result" virtualwnd="page_checkout_result"/>
    <CheckoutVerifyPage name="verify" virtualwnd="page_checkout_verify"/>
</VerticalLayout></Window>)";

} // namespace

TEST(CheckoutControls, TheCheckoutTagsMakeTheirContainersOnceAdded)
{
    CDialogBuilderCallbackEx &callback = CDialogBuilderCallbackEx::Instance();
    EXPECT_EQ(callback.CreateControl(QStringLiteral("CheckoutSelectPage")), nullptr)
        << "not a tag of the window library itself";

    AddCheckoutControlTags();
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI *root = builder.CreateFromXml(kLayout, &callback, &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);

    const std::pair<const char *, const char *> cases[] = {
        {"grid", "CheckoutMethodGridUI"},
        {"select", "CheckoutSelectPageUI"},
        {"result", "CheckoutResultPageUI"},
        {"verify", "CheckoutVerifyPageUI"},
    };
    for (const auto &[name, className] : cases) {
        SCOPED_TRACE(name);
        CControlUI *control = pm.FindControl(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClass(), QString::fromLatin1(className));
        EXPECT_NE(dynamic_cast<CContainerUI *>(control), nullptr);
    }
    EXPECT_EQ(pm.FindControl(QStringLiteral("grid_child"))->GetParent(),
              pm.FindControl(QStringLiteral("grid")));
    EXPECT_EQ(pm.FindControl(QStringLiteral("lastpay"))->GetParent(),
              pm.FindControl(QStringLiteral("select")));
    EXPECT_EQ(pm.FindControl(QStringLiteral("select"))->GetVirtualWnd(),
              QStringLiteral("page_checkout_select"));
}
