// The log source names of the form library's files.
#pragma once

namespace form_log {
// The doubled backslash is a single one in the text. This name is shared: the cursor and thread
// code log under it too, so an entry with it need not come from the base form. The constants have
// internal linkage, so several sources can include the header without clashing.
constexpr const char kBaseForm[] = "form\\base_form";
constexpr const char kAgeTipsForm[] = "form\\age_tips_form";
constexpr const char kRealnameRegisterForm[] = "form\\realname_register_form";
constexpr const char kToastForm[] = "form\\toast_form";
constexpr const char kNoticeWnd[] = "form\\notice_wnd";
constexpr const char kTwoStepVerifyForm[] = "form\\two_step_verify_form";
constexpr const char kGeneralQrcodeForm[] = "form\\general_qrcode_form";
constexpr const char kSubscriptionPayForm[] = "form\\subscription_pay_form";
constexpr const char kQrcodePayForm[] = "form\\qrcode_pay_form";
constexpr const char kPayAuthenticationForm[] = "form\\pay_authentication_form";
constexpr const char kPeriodPayForm[] = "form\\period_pay_form";
constexpr const char kPayForm[] = "form\\pay_form";
constexpr const char kQrcodeForm[] = "form\\qrcode_form";
constexpr const char kPayVerifyForm[] = "form\\pay_verify_form";
} // namespace form_log
