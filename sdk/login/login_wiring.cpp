// Installs the login window into the core: the core shows it on the game's login call, after a
// switch of account and when the user centre is asked for without a signed-in user. Also the
// core's ticket sign-in, the silent sign-in through the platform client and the related-login
// guide of the mobile-login update.
#include "account_verify_success_form.h"
#include "game_windows.h"
#include "login_form.h"
#include "login_notice_form.h"
#include "login_pages.h"
#include "mobile_login_update_impl.h"
#include "mobile_related_login_guide_form.h"
#include "pelv_login_model.h"
#include "qlog.h"
#include "quay_light_impl.h"
#include "tolv_imp.h"

#include <memory>
#include <optional>

namespace {

constexpr char kImpSource[] = "impl\\tolv_imp";

// Creates the login window over the game's window: a child window when style bit 4 is set,
// titled by the login-title option (UTF-8, as every option text) or "登录", centred.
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
    const QString title = option.empty() ? QStringLiteral("登录") : QString::fromStdString(option);
    const std::uintptr_t parent = core.FindGameMainWindow();
    if (!form->Create(parent, title, windowStyle, 0))
        return nullptr; // the form ended inside its creation and is gone
    if (const std::optional<GameWindow> owner = GameWindows::instance()->Describe(parent)) {
        const QRect &frame = owner->frame;
        qbase::LogPrintHooked(14, kImpSource, __LINE__,
                              "parent window pos : [%d], [%d], [%d], [%d]", frame.left(),
                              frame.top(), frame.right() + 1, frame.bottom() + 1);
    } else {
        qbase::LogPrintHooked(14, kImpSource, __LINE__, "parent window is NULL");
    }
    form->CenterWindow();
    static_cast<void>(enable_parent);
    return form;
}

// The previous login window goes first; the new one is kept in the core's login slot.
bool ShowLoginWindow(bool enable_parent, int style, bool auto_login,
                     const std::string &switch_account_name, const User &relogin_user)
{
    CTolvImp &core = CTolvImp::GetInstance();
    core.SetFormSlot(kLoginForm, nullptr);
    LoginForm *form = CreateLoginWindow(enable_parent, style);
    if (!form)
        return false;
    core.SetFormSlot(kLoginForm, form);
    form->SetAutoLogin(auto_login);
    if (!switch_account_name.empty())
        form->SetCorvanetAccountName(switch_account_name);
    if (!relogin_user.id.empty())
        form->SetReloginUser(relogin_user);
    core.SetCurrentForm(form);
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

// The guide over the game's window in the core's form style, disabling the game window unless
// the enable-parent option is set; the last one stays until the next one replaces it (UI thread).
void ShowRelatedLoginGuide(const std::string &masked_mobile, const std::string &text,
                           MobileLoginUpdateImpl::Completion done)
{
    static MobileRelatedLoginGuideForm *current = nullptr;
    delete current;
    current = nullptr;
    CTolvImp &core = CTolvImp::GetInstance();
    const int style = core.GetIntOption("tolv_option_uistyle_formstyle");
    auto form = std::make_unique<MobileRelatedLoginGuideForm>();
    form->SetFormFlags(std::uint32_t(style));
    const std::uint32_t windowStyle
        = (style & BaseForm::kFlagChildWindow) != 0
              ? Tolv_DuiLib::WS_CHILD | Tolv_DuiLib::WS_CLIPSIBLINGS | Tolv_DuiLib::WS_CLIPCHILDREN
              : Tolv_DuiLib::WS_OVERLAPPEDWINDOW;
    if (!form->Create(core.FindGameMainWindow(), QString(), windowStyle, 0)) {
        done();
        return;
    }
    form->SetTexts(masked_mobile, text);
    form->SetClosedCallback(std::move(done));
    form->CenterWindow();
    form->ShowDisablingOwner(core.GetIntOption("tolv_option_uistyle_enableparent") != 0, true);
    current = form.release();
}

using SignInDone = std::function<void(CTolvImp::TicketSignInResult)>;

// An account-system model whose tasks run on the core's net thread, one per sign-in; it lives
// until its result is handed on. A refused post ends the sign-in.
std::shared_ptr<Tolv::Login::Pelv::Model> NetThreadModel(const std::shared_ptr<SignInDone> &finish)
{
    using Tolv::Login::Pelv::Model;
    const auto model = std::make_shared<Model>();
    model->SetExecutor([finish](Model::Task task) {
        if (!CTolvImp::GetInstance().PostToNetThread(std::move(task)))
            (*finish)({-1, "net thread is not running", {}});
    });
    return model;
}

void SignInWithTicket(const std::string &ticket, bool remember, SignInDone done)
{
    const auto finish = std::make_shared<SignInDone>(std::move(done));
    const auto model = NetThreadModel(finish);
    model->SetTicket(ticket);
    model->SetRememberAccount(remember ? 1 : 0);
    model->TicketLogin([model, finish](Tolv::Login::Pelv::Model::TTicketLoginRes result) {
        (*finish)({result.code, std::move(result.message), std::move(result.user)});
    });
}

// The single sign-on with the game's token.
void SignInWithCorvanetToken(const std::string &token, SignInDone done)
{
    const auto finish = std::make_shared<SignInDone>(std::move(done));
    const auto model = NetThreadModel(finish);
    model->SetSsoToken(token);
    model->CorvanetLogin([model, finish](Tolv::Login::Pelv::Model::TCorvanetLoginRes result) {
        (*finish)({result.code, std::move(result.message), std::move(result.user)});
    });
}

void WireLogin(CTolvImp &core)
{
    core.SetTicketSignIn(&SignInWithTicket);
    core.SetCorvanetSignIn(&SignInWithCorvanetToken);
    core.SetSilentSignIn([] { QuaylightImpl::GetInstance().Login(); });
    RegisterLoginPageTags();
    core.SetLoginWindowShower(&ShowLoginWindow);
    core.SetLoginNoticeShower(&ShowLoginNotice);
    core.SetWelcomeTipShower(&ShowWelcomeTip);
    MobileLoginUpdateImpl::GetInstance().SetRelatedLoginGuideShower(&ShowRelatedLoginGuide);
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireLogin);
    return true;
}();

} // namespace
