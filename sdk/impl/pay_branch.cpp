#include "pay_branch.h"

#include "config_model.h"

bool PayOrderMode(const GameConfig &config, const PayBranchOptions &options)
{
    switch (config.pc_pay_channel_mode) {
    case 1:
        return true;
    case 0:
        return options.order_mode_qrcode;
    default:
        return false;
    }
}

PayBranch ChoosePayBranch(const GameConfig &config, const std::string &pay_channel,
                          std::optional<int> client_type, const PayBranchOptions &options,
                          bool called_by_game, bool period_pay)
{
    const bool qrRequired = config.only_qrcode_pay || pay_channel != kMakerOwnChannel;
    if (qrRequired || PayOrderMode(config, options))
        return {PayWindow::kQrcodePay, !qrRequired};
    const bool authentication
        = config.qrcode_enabled == 1 || (config.qrcode_enabled == 2 && client_type == 2);
    if (called_by_game && options.pay_auth_off != 1 && authentication)
        return {PayWindow::kPayAuthentication, false};
    if (period_pay)
        return {PayWindow::kPeriodPay, false};
    if (config.allow_update_pay_method || config.pay_cashier_type == 3
        || config.pay_cashier_type == 4)
        return {PayWindow::kCheckout, false};
    return {PayWindow::kPay, false};
}
