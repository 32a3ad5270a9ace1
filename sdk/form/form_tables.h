// The window class names and layout files of the library's forms, as one table. Several forms
// share a class name; the subscription QR-code layout keeps its backslash and the loading form
// its spelling.
#pragma once

#include <QString>

namespace FormClass {

enum Id {
    kAasRuleDetailsForm,
    kAgeTipsForm,
    kCheckoutForm,
    kCheckoutOneStepPaymentForm,
    kAccountVerifySuccessForm,
    kMobileRelatedLoginGuideForm,
    kPayAuthenticationForm,
    kPeriodPayForm,
    kPolicyTipForm,
    kPelvSwitchtipForm,
    kTwoStepVerifyForm,
    kLoginNoticeForm,
    kRealnameRegisterForm,
    kRealnameGuideForm,
    kRealnameReviewForm,
    kRealnameAlertForm,
    kLoadingForm,
    kLoginForm,
    kToastForm,
    kPayConfirmForm,
    kRechargeConfirmForm,
    kPayForm,
    kPayVerifyForm,
    kPayVerifyNoticeForm,
    kQrcodeForm,
    kQrcodePayForm,
    kGeneralQrcodeForm,
    kSubscriptionPayForm,
    kUserCenterForm,
    kWebViewWindow,
    kWebviewForm,
    kWebviewVerifyForm,
    kThirdPartyWebLoginForm,
    kNoticeForm,
    kBindNoticeForm,
    kCount
};

struct Row
{
    const char *form;
    const char *windowClass;
    const char *layoutFile;
};

const Row &RowOf(Id id);
QString WindowClassName(Id id);
QString LayoutFile(Id id);

} // namespace FormClass
