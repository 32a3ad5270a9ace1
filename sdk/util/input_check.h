// Checks of what the player typed into the login, payment and real-name windows, each giving
// the prompt the window shows, and the strength rating of a new password.
#pragma once

#include <cstdint>
#include <string>

struct InputCheckResult
{
    std::int32_t status = 0;  // 1 acceptable, 0 not
    std::u16string message;   // the prompt; empty on success
};

// Each fills `result`: an empty text fails with the field's empty-text prompt; a field with a
// pattern fails with its format prompt unless the whole text matches.
void CheckIdNumberInput(InputCheckResult &result, const std::u16string &text);
void CheckOtpInput(InputCheckResult &result, const std::u16string &text);
void CheckMobileInput(InputCheckResult &result, const std::u16string &text);
void CheckNameInput(InputCheckResult &result, const std::u16string &text);
void CheckPasswordInput(InputCheckResult &result, const std::u16string &text);
void CheckSecurityCardInput(InputCheckResult &result, const std::u16string &text);
void CheckSmsCodeInput(InputCheckResult &result, const std::u16string &text);
void CheckEmailInput(InputCheckResult &result, const std::u16string &text);

// Whether the whole text matches the ECMAScript pattern.
bool MatchInputPattern(InputCheckResult &result, const std::u16string &text,
                       const std::u16string &pattern);

// 0 for an empty text, 1 for six characters or fewer, else the number of classes present among
// digits, ASCII letters and other characters (every non-ASCII character is "other").
int RatePasswordStrength(const std::u16string &text);
