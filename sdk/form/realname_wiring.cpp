// Installs the real-name windows into the core: the registration window, the guide, the review
// reminder, the alert and the anti-addiction rules, one of each. A window object outlives its window and is deleted when the next
// one of its kind opens; the last ones are left to the process's end, when no window may be
// touched any more.
#include "aas_rule_details_form.h"
#include "realname_alert_form.h"
#include "realname_guide_form.h"
#include "realname_register_form.h"
#include "realname_review_form.h"
#include "text_convert.h"
#include "tolv_imp.h"

namespace {

RealnameRegisterForm *g_register = nullptr; // UI thread
RealnameGuideForm *g_guide = nullptr;       // UI thread
RealnameReviewForm *g_review = nullptr;     // UI thread
RealnameAlertForm *g_alert = nullptr;       // UI thread
AASRuleDetailsForm *g_rules = nullptr;      // UI thread

// Creates `form` over the game's window with the core's form style: a child window with style
// value 4, else an overlapped one. False when the window ended inside its creation.
bool CreateOverGame(BaseForm &form, const QString &title)
{
    CTolvImp &core = CTolvImp::GetInstance();
    const std::uint32_t style = std::uint32_t(core.GetFormStyle());
    form.SetFormFlags(style);
    const bool child = (style & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t windowStyle = child ? Tolv_DuiLib::WS_CHILD | Tolv_DuiLib::WS_CLIPSIBLINGS
                                                  | Tolv_DuiLib::WS_CLIPCHILDREN
                                            : Tolv_DuiLib::WS_OVERLAPPEDWINDOW;
    return form.Create(core.FindGameMainWindow(), title, windowStyle, 0) != 0;
}

bool KeepsGameEnabled()
{
    return (CTolvImp::GetInstance().GetFormStyle() & BaseForm::kFlagChildWindow) != 0;
}

void ShowRegister(bool forced, const std::string &text)
{
    delete g_register;
    g_register = new RealnameRegisterForm(forced);
    if (!CreateOverGame(*g_register, QStringLiteral("TOLV_REALNAME_REGISTER_FORM")))
        return;
    CTolvImp &core = CTolvImp::GetInstance();
    g_register->SetSubTitle(text);
    g_register->SetRulesText(core.GetCommonJsonConfig().rules.rules_detail);
    core.SetCurrentForm(g_register);
    g_register->CenterWindow();
    g_register->ShowDisablingOwner(KeepsGameEnabled(), true);
}

void ShowGuide(const std::string &text)
{
    delete g_guide;
    g_guide = new RealnameGuideForm;
    if (!CreateOverGame(*g_guide, QStringLiteral("TOLV_REALNAME_GUIDE_FORM")))
        return;
    g_guide->SetContentText(text);
    g_guide->CenterWindow();
    g_guide->ShowDisablingOwner(KeepsGameEnabled(), true);
}

void ShowReview(const std::string &address)
{
    delete g_review;
    g_review = new RealnameReviewForm(Utf8ToWString(address));
    if (!CreateOverGame(*g_review, QStringLiteral("TOLV_AAS_REALNAME_REVIEW")))
        return;
    g_review->CenterWindow();
    g_review->ShowDisablingOwner(true, true);
}

void ShowAlert(int kind, const std::string &text)
{
    delete g_alert;
    g_alert = new RealnameAlertForm(kind);
    if (!CreateOverGame(*g_alert, QStringLiteral("TOLV_REALNAME_ALERT_FORM")))
        return;
    g_alert->SetContent(text);
    g_alert->CenterWindow();
    g_alert->ShowDisablingOwner(KeepsGameEnabled(), true);
}

void ShowRuleDetails(const std::string &text, int left_seconds)
{
    delete g_rules;
    g_rules = new AASRuleDetailsForm(Utf8ToWString(text), left_seconds);
    if (!CreateOverGame(*g_rules, QStringLiteral("TOLV_AAS_RULE_DETAILS_FORM")))
        return;
    g_rules->CenterWindow();
    g_rules->ShowDisablingOwner(true, true);
}

void WireRealnameWindows(CTolvImp &core)
{
    core.SetRealnameWindowShowers(
        {&ShowRegister, &ShowGuide, &ShowReview, &ShowAlert, &ShowRuleDetails});
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireRealnameWindows);
    return true;
}();

} // namespace
