// Installs the test windows into the core: the anti-addiction manager's test alert, and the rule
// details, the plain notice and the unforced real-name registration as local windows over the
// game's window, each run modally so that the call returns when its window closed.
#include "aas_mgr.h"
#include "aas_rule_details_form.h"
#include "notice_form.h"
#include "realname_register_form.h"
#include "text_convert.h"
#include "tolv_imp.h"

namespace {

using namespace Tolv_DuiLib;

constexpr std::int32_t kTestRulesSeconds = 60;

void ShowTestAlert(const std::string &text)
{
    Tolv::AAS::AASMgr::GetInstance()->TestAlert(text.c_str());
}

void ShowTestRules(const std::string &text)
{
    CTolvImp &core = CTolvImp::GetInstance();
    AASRuleDetailsForm form(Utf8ToWString(text), kTestRulesSeconds);
    if (!form.Create(core.FindGameMainWindow(), QStringLiteral("TOLV_AAS_RULE_DETAILS_FORM"),
                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0))
        return;
    form.CenterWindow();
    form.ShowModal(true);
}

void ShowTestNotice()
{
    CTolvImp &core = CTolvImp::GetInstance();
    const std::uint32_t flags = std::uint32_t(core.GetFormStyle());
    const std::uint32_t style = (flags & BaseForm::kFlagChildWindow) != 0
                                    ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                    : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    NoticeForm form;
    form.SetFormFlags(flags);
    form.SetTexts(QStringLiteral("测试"), QStringLiteral("确定"), QStringLiteral("取消"));
    if (!form.Create(core.FindGameMainWindow(), QString(), style, 0))
        return;
    form.CenterWindow();
    form.ShowModal(false);
}

void ShowTestRealname(const std::string &message, const std::string &rules)
{
    CTolvImp &core = CTolvImp::GetInstance();
    RealnameRegisterForm form(false);
    if (!form.Create(core.FindGameMainWindow(), QStringLiteral("TOLV_REALNAME_REGISTER_FORM"),
                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0))
        return;
    form.SetSubTitle(message);
    form.SetRulesText(rules);
    form.CenterWindow();
    form.ShowModal(true);
}

void WireTestWindows(CTolvImp &core)
{
    core.SetTestWindows({&ShowTestAlert, &ShowTestRules, &ShowTestNotice, &ShowTestRealname});
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireTestWindows);
    return true;
}();

} // namespace
