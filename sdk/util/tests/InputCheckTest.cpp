// The input checks' prompts and patterns, and the password strength.
#include "input_check.h"

#include <gtest/gtest.h>

namespace {

using Check = void (*)(InputCheckResult &, const std::u16string &);

TEST(InputCheck, PromptsAndPatterns)
{
    struct Case
    {
        const char *name;
        Check check;
        std::u16string text;
        int status;
        std::u16string message;
    };
    const Case cases[] = {
        {"sms-six-digits", CheckSmsCodeInput, u"123456", 1, u""},
        {"sms-five-digits", CheckSmsCodeInput, u"12345", 0, u"短信验证码格式错误"},
        {"sms-seven-digits", CheckSmsCodeInput, u"1234567", 0, u"短信验证码格式错误"},
        {"sms-empty", CheckSmsCodeInput, u"", 0, u"请输入短信验证码"},
        {"sms-full-width-digits", CheckSmsCodeInput, u"１２３４５６", 0, u"短信验证码格式错误"},
        {"otp-six-digits", CheckOtpInput, u"654321", 1, u""},
        {"otp-five-digits", CheckOtpInput, u"65432", 0, u"Tessiv动态码格式错误"},
        {"otp-seven-digits", CheckOtpInput, u"6543210", 0, u"Tessiv动态码格式错误"},
        {"otp-empty", CheckOtpInput, u"", 0, u"请输入Tessiv动态码"},
        {"mobile-digits", CheckMobileInput, u"13800138000", 1, u""},
        {"mobile-country-code", CheckMobileInput, u"86-13800138000", 1, u""},
        {"mobile-plus", CheckMobileInput, u"+8613800138000", 0, u"手机号不合法"},
        {"mobile-blank", CheckMobileInput, u"138 0013", 0, u"手机号不合法"},
        {"mobile-two-hyphens", CheckMobileInput, u"1-2-3", 0, u"手机号不合法"},
        {"mobile-empty", CheckMobileInput, u"", 0, u"请输入手机号码"},
        {"card-two-digits", CheckSecurityCardInput, u"12", 0, u"密保卡密码格式错误"},
        {"card-three-digits", CheckSecurityCardInput, u"123", 1, u""},
        {"card-nine-digits", CheckSecurityCardInput, u"123456789", 1, u""},
        {"card-ten-digits", CheckSecurityCardInput, u"1234567890", 0, u"密保卡密码格式错误"},
        {"card-empty", CheckSecurityCardInput, u"", 0, u"请输入密保卡密码"},
        {"id-any-text", CheckIdNumberInput, u"x", 1, u""},
        {"id-empty", CheckIdNumberInput, u"", 0, u"请输入证件号"},
        {"name-empty", CheckNameInput, u"", 0, u"请输入姓名"},
        {"name-chinese", CheckNameInput, u"张三", 1, u""},
        {"password-empty", CheckPasswordInput, u"", 0, u"请输入密码"},
        {"password-any", CheckPasswordInput, u" ", 1, u""},
        {"email-empty", CheckEmailInput, u"", 0, u"请输入邮箱"},
        {"email-any", CheckEmailInput, u"not an address", 1, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InputCheckResult result;
        result.message = u"stale";
        c.check(result, c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(InputCheck, PasswordStrength)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        int strength;
    };
    const Case cases[] = {
        {"empty", u"", 0},
        {"three-letters", u"abc", 1},
        {"six-mixed", u"a1!a1!", 1},
        {"seven-letters", u"abcdefg", 1},
        {"six-letters-digit", u"abcdef1", 2},
        {"six-letters-digit-punctuation", u"abcdef1.", 3},
        {"seven-letters-at", u"abcdefg@", 2},
        {"chinese-counts-as-other", u"密码abcde", 2},
        {"seven-digits", u"1234567", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RatePasswordStrength(c.text), c.strength);
    }
}

} // namespace
