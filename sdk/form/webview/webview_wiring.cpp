// Installs the web views into the core's replaceable operations: the start-up probe of the
// helper and the verification of a waiting request (its page, or the two-step window), over the
// form the core shows or else over the game window.
#include "base_form.h"
#include "init_parameters.h"
#include "tolv_imp.h"
#include "two_step_verify_form.h"
#include "webview_controller.h"
#include "webview_verify_form.h"

namespace {

bool ProbeHelper()
{
    CWebViewController controller;
    return controller.CreateWebView(0, nullptr);
}

bool ShowWebVerify(CTolvImp &core, const std::u16string &url, const std::string &ticket)
{
    // Over the form the core shows, while its window exists.
    auto *form = dynamic_cast<BaseForm *>(core.GetCurrentForm());
    if (form && form->GetHWND())
        return form->ShowWebVerification(url, ticket);
    // Over the game window: the two-step window deletes itself when it is gone.
    if (!ticket.empty()) {
        const bool child
            = (core.GetIntOption("tolv_option_uistyle_formstyle") & BaseForm::kFlagChildWindow)
              != 0;
        TwoStepVerifyForm *twoStep
            = TwoStepVerifyForm::CreateOver(GetInitParameters().parent_window, child, url, ticket);
        if (!twoStep)
            return false;
        twoStep->ShowForm(core.GetIntOption("tolv_option_uistyle_enableparent") != 0);
        return true;
    }
    // The core's verification form, kept until the next one replaces it (UI thread).
    static WebviewVerifyForm *current = nullptr;
    delete current;
    current = new WebviewVerifyForm(url);
    if (!current->Create(GetInitParameters().parent_window, QString(),
                         Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0))
        return false;
    current->CenterWindow();
    current->ShowForm(core.GetIntOption("tolv_option_use_modal_loop") == 0);
    return true;
}

void WireWebViews(CTolvImp &core)
{
    core.SetWebViewProbe(&ProbeHelper);
    core.SetWebVerifyShower([&core](const std::u16string &url, const std::string &ticket) {
        return ShowWebVerify(core, url, ticket);
    });
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireWebViews);
    return true;
}();

} // namespace
