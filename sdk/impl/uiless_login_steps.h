// The window-less sign-ins' use of the login models, which the login library installs into the
// core (CTolvImp::SetUiLessLoginSteps). Each call comes from the core on the game's calling
// thread; the steps ask their model whether the sign-in is offered, run their requests on the
// net thread and hand every reply back on the UI thread, where they report through the core's
// result reporters and finish a good sign-in through the core.
#pragma once

#include "session_types.h"
#include "user_model.h"

#include <functional>

#include <string>

class UiLessLoginSteps
{
public:
    virtual ~UiLessLoginSteps() = default;

    // Step 0 country list, 1 password, 2 SMS code, 3 SMS-code sign-in; `text2` is the encrypted
    // password for step 1.
    virtual void MobileLogin(int step, const std::string &text1, const std::string &text2,
                             bool remember, bool need_code)
        = 0;
    // Step 0 create, 1 poll, 2 cancel.
    virtual void QrCodeLogin(int step, const std::string &uuid) = 0;
    virtual void PelvLogin(const std::string &account, const std::string &encrypted_password,
                           const std::string &extra, bool remember)
        = 0;
    // The remembered account's token sign-in; the reply reports at slot 21.
    virtual void TokenLogin(const User &account, const std::string &code) = 0;
    // The same for the uid entry; the reply reports at slot 23 and keeps `platform`.
    virtual void UidLogin(const User &account, const std::string &code, const std::string &platform)
        = 0;
    // UI thread: a new login window with the remembered account `uid` preselected.
    virtual void ShowLoginWindowWithAccount(bool enable_parent, int style, const std::string &uid)
        = 0;
    // UI thread: a new login window on its platform choice for `user`; `done` gets the window's
    // result and its text ("select platform cancel" when closed without a choice).
    using PlatformChosen = std::function<void(const LoginCallbackParams &, const std::string &)>;
    virtual void ShowPlatformSelection(bool enable_parent, int style, const User &user,
                                       PlatformChosen done)
        = 0;
    // UI thread: the short notice over the game's window.
    virtual void ShowToast(const std::string &text) = 0;
};
