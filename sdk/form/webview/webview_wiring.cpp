// Installs the web views into the core's replaceable operations: the start-up probe of the
// helper, the verification of a waiting request (its page, or the two-step window), over the
// form the core shows or else over the game window, the real-name guide page and the review page
// after a login.
#include "base_form.h"
#include "init_parameters.h"
#include "tolv_imp.h"
#include "two_step_verify_form.h"
#include "webview_controller.h"
#include "webview_form.h"
#include "webview_verify_form.h"

#include <memory>

namespace {

bool ProbeHelper()
{
    CWebViewController controller;
    return controller.CreateWebView(0, nullptr);
}

// Replaces the core's web-verification window, kept in its slot until the next one replaces it,
// by one on `url`: always an overlapped window over the game window. False when it could not be
// made.
bool ShowVerifyForm(CTolvImp &core, const std::u16string &url,
                    WebviewVerifyForm::ResultCallback done)
{
    core.SetFormSlot(kWebviewVerifyForm, nullptr);
    auto *form = new WebviewVerifyForm(url);
    core.SetFormSlot(kWebviewVerifyForm, form);
    form->SetResultCallback(std::move(done));
    if (!form->Create(GetInitParameters().parent_window, QString(),
                      Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0))
        return false;
    form->CenterWindow();
    form->ShowForm(core.GetIntOption("tolv_option_use_modal_loop") == 0);
    return true;
}

// The review page after a login, a visible overlapped window over the game window; the core keeps
// it.
Tolv_DuiLib::CWindowWnd *OpenReviewPage(const std::u16string &address, std::uintptr_t parent)
{
    auto form = std::make_unique<WebviewForm>(address);
    if (!form->Create(parent, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW | Tolv_DuiLib::WS_VISIBLE,
                      0))
        return nullptr;
    form->CenterWindow();
    form->ShowForm(true);
    return form.release();
}

bool ShowWebVerify(CTolvImp &core, const std::u16string &url, const std::string &ticket)
{
    // Over the form the core shows, while its window exists.
    auto *form = dynamic_cast<BaseForm *>(core.GetCurrentForm());
    if (form && form->GetHWND())
        return form->ShowWebVerification(url, ticket);
    if (ticket.empty())
        return ShowVerifyForm(core, url, {});
    // Over the game window, by the form style: the two-step window deletes itself when it is
    // gone, and takes the place of a web-verification window still open.
    core.SetFormSlot(kWebviewVerifyForm, nullptr);
    const bool child
        = (core.GetIntOption("tolv_option_uistyle_formstyle") & BaseForm::kFlagChildWindow) != 0;
    TwoStepVerifyForm *twoStep
        = TwoStepVerifyForm::CreateOver(GetInitParameters().parent_window, child, url, ticket);
    if (!twoStep)
        return false;
    twoStep->ShowForm(core.GetIntOption("tolv_option_uistyle_enableparent") != 0);
    return true;
}

void WireWebViews(CTolvImp &core)
{
    core.SetWebViewProbe(&ProbeHelper);
    core.SetReviewPageOpener(&OpenReviewPage);
    core.SetWebVerifyShower([&core](const std::u16string &url, const std::string &ticket) {
        return ShowWebVerify(core, url, ticket);
    });
    core.SetRealnameVerifyShower(
        [&core](const std::u16string &url, std::function<void(int status)> done) {
            return ShowVerifyForm(core, url, std::move(done));
        });
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireWebViews);
    return true;
}();

} // namespace
