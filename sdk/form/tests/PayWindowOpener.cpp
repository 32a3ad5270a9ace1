#include "PayWindowOpener.h"

#include "library_constants.h"
#include "tolv_data_storage.h"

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

bool OpenSubscriptionWindow(SubscriptionPayForm &form, const std::string &order_id,
                            const PayWindowOpening &opening)
{
    using namespace Tolv_DuiLib;
    CTolvImp &core = CTolvImp::GetInstance();
    const bool payment = form.GetMode() == SubscriptionPayForm::kPayment;
    User user;
    if (core.IsFormVisible() || (payment && order_id.empty()) || !GetCurrentUser(user)
        || user.login_channel != TolvConstants::kMakerChannel)
        return false;
    form.SetOrderId(order_id);
    form.SetFormFlags(std::uint32_t(opening.style));
    const bool child = (opening.style & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t style = child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                      : WS_OVERLAPPEDWINDOW;
    if (!form.Create(opening.parent, QStringLiteral("TOLV_SUBSCRIPTION_PAY"), style, 0))
        return false;
    form.CenterWindow();
    core.SetFormVisible(true);
    if (payment)
        core.SetPayFlag(CTolvImp::kPayWindowFlag, true);
    form.ShowForm(opening.enable_parent);
    return true;
}

} // namespace formtest
