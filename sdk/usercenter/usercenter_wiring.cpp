// Installs the user centre into the core: the core opens it on the game's call, keeps it in its
// user-centre slot and closes it on a logout.
#include "tolv_imp.h"
#include "usercenter_form.h"

namespace {

// The new user centre replaces the last one in the core's slot. A centre outlives its window
// until the next one opens; the last one is left to the process's end, when no window may be
// touched any more.
void OpenUserCenter(bool enable_parent, int style)
{
    CTolvImp &core = CTolvImp::GetInstance();
    auto *form = new UserCenterForm;
    core.SetFormSlot(kUserCenterForm, form);
    form->SetFormFlags(std::uint32_t(style));
    form->SetEnableParent(enable_parent);
    const bool child = (style & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t windowStyle
        = child ? Tolv_DuiLib::WS_CHILD | Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_CLIPSIBLINGS
                      | Tolv_DuiLib::WS_CLIPCHILDREN
                : Tolv_DuiLib::WS_OVERLAPPEDWINDOW;
    // The window may end inside its creation (no user, no device), which clears the flag again.
    core.SetFormVisible(true);
    if (!form->Create(core.FindGameMainWindow(), QStringLiteral("TOLV_USER_CENTER"), windowStyle,
                      0)) {
        core.SetFormVisible(false);
        return;
    }
    core.SetCurrentForm(form);
    form->CenterWindow();
    form->ShowForm(enable_parent);
}

void WireUserCenter(CTolvImp &core)
{
    core.SetUserCenterOpener(&OpenUserCenter);
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireUserCenter);
    return true;
}();

} // namespace

UserCenterForm *LastUserCenter()
{
    return static_cast<UserCenterForm *>(CTolvImp::GetInstance().GetFormSlot(kUserCenterForm));
}
