// Installs the login window into the core: the core shows it on the game's login call, after a
// switch of account and when the user centre is asked for without a signed-in user.
#include "account_verify_success_form.h"
#include "login_form.h"
#include "login_notice_form.h"
#include "login_pages.h"
#include "text_convert.h"
#include "tolv_imp.h"

namespace {

// Creates the login window over the game's window: a child window when style bit 4 is set,
// titled by the login-title option (code page 936) or "登录", centred.
LoginForm *CreateLoginWindow(bool enable_parent, int style)
{
    CTolvImp &core = CTolvImp::GetInstance();
    auto *form = new LoginForm;
    form->SetFormFlags(std::uint32_t(style));
    const bool child = (style & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t windowStyle
        = child ? Tolv_DuiLib::WS_CHILD | Tolv_DuiLib::WS_CLIPSIBLINGS | Tolv_DuiLib::WS_CLIPCHILDREN
                : Tolv_DuiLib::WS_OVERLAPPEDWINDOW;
    const std::string option = core.GetTextOption("tolv_option_login_title");
    const QString title = option.empty()
                              ? QStringLiteral("登录")
                              : QString::fromStdU16String(MultiByteToWString(option, kCodePageGbk));
    if (!form->Create(core.FindGameMainWindow(), title, windowStyle, 0))
        return nullptr; // the form ended inside its creation and is gone
    form->CenterWindow();
    static_cast<void>(enable_parent);
    return form;
}

bool ShowLoginWindow(bool enable_parent, int style, bool auto_login)
{
    LoginForm *form = CreateLoginWindow(enable_parent, style);
    if (!form)
        return false;
    form->SetAutoLogin(auto_login);
    CTolvImp::GetInstance().SetCurrentForm(form);
    form->ShowForm(enable_parent);
    return true;
}

void ShowLoginNotice(const std::string &message, const std::string &button)
{
    LoginNoticeForm::ShowOver(CTolvImp::GetInstance().FindGameMainWindow(),
                              QString::fromStdString(message), QString::fromStdString(button));
}

void ShowWelcomeTip(const std::string &name, bool child)
{
    AccountVerifySuccessForm::ShowOver(CTolvImp::GetInstance().FindGameMainWindow(), child,
                                       AccountVerifySuccessForm::WelcomeText(name));
}

void WireLogin(CTolvImp &core)
{
    RegisterLoginPageTags();
    core.SetLoginWindowShower(&ShowLoginWindow);
    core.SetLoginNoticeShower(&ShowLoginNotice);
    core.SetWelcomeTipShower(&ShowWelcomeTip);
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireLogin);
    return true;
}();

} // namespace
