// Which payment window a pay call opens: the QR-code window when the game configuration allows
// only QR-code payments, for any channel other than "orlimar", or in order mode; otherwise the
// pay authentication when the game asks for it, then the period payment, the cashier and the
// plain pay window, the first that applies.
#pragma once

#include <optional>
#include <string>

class GameConfig;

// The maker's own account system and payment channel.
inline constexpr char kMakerOwnChannel[] = "orlimar";

// The library's payment windows. The chooser picks one of the first five.
enum class PayWindow {
    kQrcodePay,
    kPayAuthentication,
    kPeriodPay,
    kCheckout,
    kPay,
    kSubscriptionPay,
    kSubscriptionManage,
};

// The game's options that the choice reads.
struct PayBranchOptions
{
    bool order_mode_qrcode = false; // "tolv_option_pay_orlimar_ordermode_qrcode"
    int pay_auth_off = 0;           // "tolv_option_pay_auth_off"; 1 switches authentication off
};

struct PayBranch
{
    PayWindow window = PayWindow::kPay;
    // The QR-code window's order mode: true only when the window was chosen for the order mode
    // alone.
    bool order_mode = false;
};

// The order mode of the configuration: "pc_pay_channel_mode" 1 on, 0 the option, any other
// value off.
bool PayOrderMode(const GameConfig &config, const PayBranchOptions &options);

// The window for a payment through `pay_channel` by a player whose client type is `client_type`
// (none when the player's record has no integer "src_client_type"). `called_by_game` is false
// when a confirmed authentication resumes the payment, which then never asks again.
PayBranch ChoosePayBranch(const GameConfig &config, const std::string &pay_channel,
                          std::optional<int> client_type, const PayBranchOptions &options,
                          bool called_by_game, bool period_pay);
