#include "PayWindowOpener.h"

namespace formtest {

bool OpenPayWindow(BaseForm &form, const PayWindowOpening &opening)
{
    using namespace Tolv_DuiLib;
    CTolvImp &core = CTolvImp::GetInstance();
    form.SetFormFlags(std::uint32_t(opening.style));
    const bool child = (opening.style & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t style = child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                      : WS_OVERLAPPEDWINDOW;
    if (!form.Create(opening.parent, opening.name, style, 0))
        return false;
    form.CenterWindow();
    core.SetCurrentForm(&form);
    core.SetFormVisible(true);
    for (const CTolvImp::PayFlag flag : opening.flags)
        core.SetPayFlag(flag, true);
    form.ShowForm(opening.enable_parent);
    return true;
}

} // namespace formtest
