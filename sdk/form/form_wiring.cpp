// Installs the library's windows into the core's replaceable operations: the core sits below the
// windows and reaches them only through these operations. The wiring is handed to the core when
// the library loads; the core runs it at init.
#include "notice_wnd.h"
#include "toast_form.h"
#include "tolv_imp.h"

namespace {

bool ShowCoreConfirmBox(const std::u16string &message, const std::u16string &cancel,
                        const std::u16string &confirm)
{
    CTolvImp &core = CTolvImp::GetInstance();
    const Tolv_DuiLib::WindowHandle owner = core.FindGameMainWindow();
    return ShowNoticeModal({QStringLiteral("提示"), QString::fromStdU16String(message),
                            QString::fromStdU16String(cancel), QString::fromStdU16String(confirm)},
                           owner, core.GetDpi())
           == CNoticeWnd::kOk;
}

void WireWindows(CTolvImp &core)
{
    core.SetNoticeOperation(&ShowCoreConfirmBox);
    core.SetToastShower([](const std::u16string &text, bool child) {
        ToastForm::Open(CTolvImp::GetInstance().FindGameMainWindow(), child,
                        QString::fromStdU16String(text));
    });
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireWindows);
    return true;
}();

} // namespace
