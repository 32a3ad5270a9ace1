// The constants the library builds when it is loaded, by family: texts of the login window,
// payment keys and order modes, words of the request records, anti-addiction texts, the page
// bridge, and the deployment's addresses (settings of the configuration file, read when asked).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace TolvConstants {

// Login window.
inline constexpr char kLoginTitle[] = "登录";
inline constexpr char kLoggingIn[] = "登录中...";
inline constexpr char kLoginDone[] = "登录完成";
inline constexpr char kRegisterButton[] = "registerbtn";
// The account system's find-password and registration pages, the game portal and the account
// service site ("tolv/link/..." settings).
std::string FindPasswordUrl();
std::string RegisterUrl();
std::string GamePortalUrl();
std::string AccountServiceUrl();

// Mobile login: the last SMS-code request counts as 60 s (in 100-ns units) before the library
// was loaded, so that a code can be asked for at once.
inline constexpr std::int64_t kSmsResendInterval100ns = 600000000;

// QR-code payment window.
inline constexpr char kCloseButton[] = "closebtn";
inline constexpr char kGameNamePlaceholder[] = "{gamename}";

// Analytics pages of the payment windows.
inline constexpr char kCheckstandPage[] = "order_checkstand_2";
inline constexpr char kOneStepPayPage[] = "alipay_one_step_pay_guide";

// Payment method keys, order modes and tags of the checkout.
inline constexpr std::array<const char *, 13> kPayMethodKeys = {
    "alipay", "alipayqr", "bankcard", "douyinpayqr", "ecard", "epay", "epayqr",
    "mcpoint", "mobilecard", "tenpayqr", "unionpay", "weixinpay", "weixinpayqr"};
inline constexpr std::array<const char *, 9> kOrderModes = {
    "balance", "balanceCombinePay", "bindAccountPay", "newQuickPay", "normal_pay",
    "one_step_pay", "quickPay", "discount", "recommend"};

// Device and platform words of the request records.
inline constexpr char kDeviceMaker[] = "Microsoft";
inline constexpr char kDeviceMode[] = "pc_mode";
inline constexpr char kDeviceKind[] = "Computer";
inline constexpr char kDeviceSystem[] = "windows";
inline constexpr char kPlatform[] = "win_x64";

// Result texts of the request records.
inline constexpr char kRequestSucceeded[] = "请求成功";
inline constexpr char kNetworkError[] = "网络错误";
inline constexpr char kParseFailed[] = "数据解析失败";

// Anti-addiction and real-name texts.
inline constexpr char kNetworkWeak[] = "网络不给力，请检查网络状态后重试";
inline constexpr char kAasDataError[] = "防沉迷数据异常，请重启游戏。";
inline constexpr char kAasMinorNotice[]
    = "【防沉迷】亲爱的玩家，根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》《关于进一步严格"
      "管理 切实防止未成年人沉迷网络游戏的通知》，当前防沉迷系统保护已生效，未成年用户不可体验游戏。";
inline constexpr char kAasUnverifiedNotice[]
    = "【防沉迷】亲爱的玩家，根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》《关于进一步严格"
      "管理 切实防止未成年人沉迷网络游戏的通知》，未实名账号不可体验游戏，请完成实名登记。";
inline constexpr char kRealnameHint[]
    = "\n\n非Orlimar官网渠道的玩家，请在游戏手机端完成实名登记。如已实名，请重新登录。";
inline constexpr char kMakerChannel[] = "orlimar";
inline constexpr char kAndroidWord[] = "ad";

// Other texts.
inline constexpr char kGameMenu[] = "游戏菜单";

// A library version before it is read from the loaded library.
inline constexpr char kUnknownVersion[] = "0.0.0.0";

// HTTP-DNS: the project word sent as AUTH-PROJECT.
inline constexpr char kHttpDnsProject[] = "tolv";

// The three mail-domain suffixes of the account-name completion ("tolv/mail/suffix1" to 3).
std::array<std::string, 3> MailDomainSuffixes();

// Web-page bridge: the native handler names registered with the web-view helper, the script of
// the helper's views (UTF-8) and the script of the built-in browser control.
inline constexpr std::array<const char *, 1> kNativeHandlerNames = {"varsk_js_native_call"};
std::string HelperBridgeScript();
std::u16string BrowserBridgeScript();

} // namespace TolvConstants
