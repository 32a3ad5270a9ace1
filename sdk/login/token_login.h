// The sign-in of a remembered account with its stored token (and, when asked, a one-time code)
// through the service's user-information request. Windows call LoginSync on a form net thread;
// the core's sign-ins without a window call Login through their executor.
#pragma once

#include "user_model.h"

#include <functional>
#include <string>

namespace Tolv::Login::Token {

class Model
{
public:
    using Task = std::function<void()>;
    using Executor = std::function<void(Task)>;

    struct TTokenLoginRes
    {
        int code = -1;
        std::string message;
        User user;
        VerifyStatus status;
        // From a refused LoginSync only.
        std::string gm_url;
        std::string account_help_url;
        std::string confirm_scene;
    };
    using Callback = std::function<void(TTokenLoginRes)>;

    void SetExecutor(Executor executor) { m_executor = std::move(executor); }
    void SetUser(User user) { m_user = std::move(user); }
    void SetOtpCode(std::string code) { m_otpCode = std::move(code); }

    // Blocks on the network; the result never throws.
    TTokenLoginRes LoginSync(const std::string &otpCode) const;
    // Nothing happens without an executor or a callback; the callback runs on the executor's
    // thread. The owner keeps user and code unchanged while a task may run.
    void Login(Callback callback);

private:
    enum class Mode { Sync, Async };
    TTokenLoginRes Run(Mode mode, const std::string &otpCode) const;

    Executor m_executor;
    User m_user;
    std::string m_otpCode;
};

} // namespace Tolv::Login::Token
