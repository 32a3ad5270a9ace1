// The rules of the window-less sign-ins that need no service: the status a QR-code poll
// reports, the platform a uid sign-in may take, the question of a refused mobile sign-in and
// whether a ticket's user must choose a platform.
#pragma once

#include "login_methods_model.h"
#include "user_model.h"

#include <string>

// What one QR-code poll reply means to the game: the login is delivered (no slot 20), or slot
// 20 gets `status` for step 1.
struct QrPollOutcome
{
    bool deliver = false;
    int status = 1;
};
// `state` is the QR-code model's state of the reply (3 ended, 4 signed in, 2 scanned, 5 a
// passing failure).
QrPollOutcome QrPollOutcomeOf(bool succeeded, int state);

// The platform of a uid sign-in: an empty `platform` takes the account's first selected one;
// another must be "ad", "ios" or "hm" and one of the account's three. False with the refusal.
bool ChooseUidLoginPlatform(const User &account, const std::string &platform, std::string &chosen,
                            std::string &refusal);

// The question a refused mobile sign-in asks before it reports: 1343 frozen, 1304 locked.
struct MobileRefusalQuestion
{
    bool asked = false;
    std::string text; // with the mobile number filled in
    std::string cancel;
    std::string ok; // the choice that opens the mobile-account page
};
MobileRefusalQuestion MobileRefusalQuestionOf(int code, const std::string &mobile);

// Whether the user of a ticket sign-in must choose a platform first: a user from a QR code when
// both platform switches are on; another when the settings of its login kind list a platform.
bool NeedsPlatformSelection(const LoginMethodsResponse &methods, const User &user);
