#include "input_check.h"

#include "text_convert.h"

#include <regex>

namespace {

// One field: its empty-text prompt, and its pattern with the mismatch prompt (null when none).
struct Field
{
    const char16_t *emptyPrompt;
    const char16_t *pattern;
    const char16_t *mismatchPrompt;
};

void check(InputCheckResult &result, const std::u16string &text, const Field &field)
{
    if (text.empty()) {
        result.status = 0;
        result.message = field.emptyPrompt;
    } else if (field.pattern && !MatchInputPattern(result, text, field.pattern)) {
        result.status = 0;
        result.message = field.mismatchPrompt;
    } else {
        result.status = 1;
        result.message.clear();
    }
}

std::wstring toRegexText(const std::u16string &text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        wide += static_cast<wchar_t>(c);
    }
    return wide;
}

} // namespace

void CheckIdNumberInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入证件号", nullptr, nullptr});
}

void CheckOtpInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入Tessiv动态码", u"^[0-9]{6,6}$", u"Tessiv动态码格式错误"});
}

void CheckMobileInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入手机号码", u"(\\d+\\-)?(\\d+)$", u"手机号不合法"});
}

void CheckNameInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入姓名", nullptr, nullptr});
}

void CheckPasswordInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入密码", nullptr, nullptr});
}

void CheckSecurityCardInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入密保卡密码", u"^[0-9]{3,9}$", u"密保卡密码格式错误"});
}

void CheckSmsCodeInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入短信验证码", u"^\\d{6}$", u"短信验证码格式错误"});
}

void CheckEmailInput(InputCheckResult &result, const std::u16string &text)
{
    check(result, text, {u"请输入邮箱", nullptr, nullptr});
}

bool MatchInputPattern(InputCheckResult &, const std::u16string &text,
                       const std::u16string &pattern)
{
    const std::wregex expression(toRegexText(pattern), std::regex::ECMAScript);
    return std::regex_match(toRegexText(text), expression);
}

int RatePasswordStrength(const std::u16string &text)
{
    if (text.empty())
        return 0;
    if (text.size() <= 6)
        return 1;
    bool digits = false, letters = false, others = false;
    for (const char c : WStringToMultiByte(text, kCodePageGbk)) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters = true;
        else
            others = true;
    }
    return digits + letters + others;
}
