// Installs the library's windows into the core's replaceable operations: the core sits below the
// windows and reaches them only through these operations. The wiring is handed to the core when
// the library loads; the core runs it at init.
#include "init_parameters.h"
#include "notice_wnd.h"
#include "tolv_imp.h"

namespace {

void ShowCoreNotice(const std::string &title, const std::string &text, const std::string &button)
{
    CTolvImp &core = CTolvImp::GetInstance();
    ShowNoticeModal({QString::fromStdString(title), QString::fromStdString(text), QString(),
                     QString::fromStdString(button)},
                    GetInitParameters().parent_window, core.GetDpi());
}

void WireWindows(CTolvImp &core)
{
    core.SetNoticeOperation(&ShowCoreNotice);
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireWindows);
    return true;
}();

} // namespace
