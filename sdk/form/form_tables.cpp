/*
 * Answers which window class and which layout file belong to a form, from one constant table
 * indexed by the form's Id. The lookups are plain array reads: RowOf hands out the row itself, the
 * other two turn one column into a QString. Nothing is built at run time or changed, so the table
 * needs no set-up and no lock.
 */
#include "form_tables.h"

namespace FormClass {
namespace {

// The Id is the index, so the rows must stand in the exact order of the enum: kAgeTipsForm is 1
// and reads the second row. A window class does not identify a form, as the three forms with
// TOLV_WEBVIEW even share their layout file.
constexpr Row kRows[] = {
    {"AASRuleDetailsForm", "TOLV_AAS_RULE_DETAILS_FORM", "layout/aas_rule_details.xml"},
    {"AgeTipsForm", "TOLV_AGE_TIPS", "layout/age_tips.xml"},
    {"CCheckoutForm", "TOLV_CHECKOUT_FORM", "layout/checkout/checkout_form.xml"},
    {"CCheckoutOneStepPaymentForm", "TOLV_CHECKOUT_ONE_STEP_PAYMENT_FORM",
     "layout/checkout/checkout_one_step_payment_form.xml"},
    {"AccountVerifySuccessForm", "TOLV_ACCOUNT_VERIFY_SUCCESS",
     "layout/login/related_account_verify_success.xml"},
    {"MobileRelatedLoginGuideForm", "TOLV_MOBILE_RELATED_LOGIN_GUIDE_FORM",
     "layout/login/mobile_related_login_guide.xml"},
    {"PayAuthenticationForm", "TOLV_PAY_AUTHENTICATION_FORM", "layout/pay_authentication.xml"},
    {"PeriodPayForm", "TOLV_PERIOD_PAY", "layout/period_pay.xml"},
    {"PolicyTipForm", "TOLV_PELV_SWITCHTIP", "layout/policy_tip.xml"},
    {"PelvSwitchtipForm", "TOLV_PELV_SWITCHTIP", "layout/pelv_switchtip.xml"},
    {"TwoStepVerifyForm", "TOLV_LOGIN_NOTICE", "layout/two_step_verify_form.xml"},
    {"LoginNoticeForm", "TOLV_LOGIN_NOTICE", "layout/login_notice.xml"},
    {"RealnameRegisterForm", "TOLV_AAS_REALNAME_REGISTER", "layout/realname_register.xml"},
    {"RealnameGuideForm", "TOLV_AAS_REALNAME_GUIDE", "layout/realname_hint.xml"},
    {"RealnameReviewForm", "TOLV_AAS_REALNAME_REVIEW", "layout/realname_review.xml"},
    {"RealnameAlertForm", "TOLV_AAS_REALNAME_ALERT", "layout/realname_alert.xml"},
    {"LoadingForm", "TOLV_LOADINF_FORM", "layout/loading_form.xml"},
    {"LoginForm", "TOLV_LOGIN", "layout/login.xml"},
    {"ToastForm", "TOLV_TOAST_FORM", "layout/toast.xml"},
    {"PayConfirmForm", "TOLV_PAY_CONFIRM", "layout/pay_confirm.xml"},
    {"RechargeConfirmForm", "TOLV_PAY_CONFIRM", "layout/recharge_confirm.xml"},
    {"PayForm", "TOLV_PAY", "layout/pay.xml"},
    {"PayVerifyForm", "TOLV_PAY_VERIFY", "layout/pay_verify.xml"},
    {"PayVerifyNoticeForm", "TOLV_PAY_VERIFY_NOTICE", "layout/pay_verify_notice.xml"},
    {"QrcodeForm", "TOLV_PAY_QRCODE", "layout/pay_qrcode.xml"},
    {"QrcodePayForm", "TOLV_QRCODE_PAY", "layout/qrcode_pay.xml"},
    {"GeneralQrcodeForm", "CTolvSubscriptionPayGeneralQrcodeForm",
     "layout\\subscription_qrcode.xml"},
    {"SubscriptionPayForm", "TOLV_SUBSCRIPTION_PAY_FORM", "layout/subscription_pay.xml"},
    {"UserCenterForm", "TOLV_USERCENTER", "layout/usercenter.xml"},
    {"CWebViewWindow", "TolvCWebViewWindow", "layout/webview_cef.xml"},
    {"WebviewForm", "TOLV_WEBVIEW", "layout/webview.xml"},
    {"WebviewVerifyForm", "TOLV_WEBVIEW", "layout/webview.xml"},
    {"ThirdPartyWebLoginForm", "TOLV_WEBVIEW", "layout/webview.xml"},
    {"NoticeForm", "TOLV_NOTICE_FORM", "layout/notice_form.xml"},
    {"BindNoticeForm", "TOLV_NOTICE_FORM", "layout/bind_mobile_layout/notice_form.xml"},
};
// Catches a row or an Id added without its partner. It compares counts only, so two swapped rows
// still compile and give each form the other's window.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kCount, "one row per form");

} // namespace

// The id is not checked: it must be below kCount, which is the number of rows and not a form. The
// reference stays valid for the whole run.
const Row &RowOf(Id id)
{
    return kRows[id];
}

QString WindowClassName(Id id)
{
    return QString::fromUtf8(kRows[id].windowClass);
}

QString LayoutFile(Id id)
{
    // The path is passed on as written in the table, including the one with a backslash.
    return QString::fromUtf8(kRows[id].layoutFile);
}

} // namespace FormClass
