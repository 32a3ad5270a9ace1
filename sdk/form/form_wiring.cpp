// Installs the library's windows into the core's replaceable operations: the core sits below the
// windows and reaches them only through these operations. The wiring is handed to the core when
// the library loads; the core runs it at init.
#include "notice_wnd.h"
#include "toast_form.h"
#include "tolv_imp.h"

namespace {

void OpenCoreConfirmBox(const std::u16string &message, const std::u16string &cancel,
                        const std::u16string &confirm, std::function<void(bool)> answered)
{
    CTolvImp &core = CTolvImp::GetInstance();
    OpenNotice({QStringLiteral("提示"), QString::fromStdU16String(message),
                QString::fromStdU16String(cancel), QString::fromStdU16String(confirm)},
               core.FindGameMainWindow(), core.GetDpi(),
               [answered = std::move(answered)](int result) {
                   answered(result == CNoticeWnd::kOk);
               });
}

void WireWindows(CTolvImp &core)
{
    core.SetNoticeOperation(&OpenCoreConfirmBox);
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
