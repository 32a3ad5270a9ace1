// The window-less QR-code sign-in that the core runs for games that draw their own UI: create a
// code with its image, poll its status once a second on a repeating timer, and exchange a code
// confirmed on the phone for the account. Every operation runs through the executor the owner
// supplies (a worker thread with a message loop, which the timer needs) and answers there; without
// an executor nothing happens. Destroy the model on that thread or after it has stopped.
#pragma once

#include "timer.h"
#include "user_model.h"

#include <functional>
#include <mutex>
#include <string>

namespace Tolv::Login::QrCode {

class Model
{
public:
    using Task = std::function<void()>;
    using Executor = std::function<void(Task)>;

    struct TCreateQrCodeRes
    {
        int code = -1; // -1 when no request was made
        std::string message;
        std::string uuid;
        std::string image;
    };
    enum PollState {
        kGivenUp = 0,
        kWaiting = 1,
        kScanned = 2,
        kEnded = 3, // 1345 or 1349
        kSignedIn = 4,
        kTransientFailure = 5,
    };
    struct TPollingQrCodeRes
    {
        int code = -1;
        std::string message;
        int state = kWaiting;
        User user;
        std::string uuid;
    };

    void SetExecutor(Executor executor) { m_executor = std::move(executor); }

    // True when the core's login methods have settings for kind 17.
    void IsQrCodeLoginOffered(std::function<void(bool)> callback);
    void CreateQrCode(std::function<void(TCreateQrCodeRes)> callback);
    // A new uuid starts over: last status -1, interval 1 s, budget 0; the same one changes nothing.
    void SetUuid(std::string uuid);
    // (Re)starts the repeating poll; every poll's result goes to `callback`.
    void StartPolling(std::function<void(TPollingQrCodeRes)> callback);
    // Stops the poll; the answer says whether it was running.
    void StopPolling(std::function<void(bool)> callback);

    std::string Uuid() const;

private:
    bool Post(Task task);
    void OnTimer();
    TPollingQrCodeRes Poll();

    Executor m_executor;
    mutable std::mutex m_lock;
    std::string m_uuid; // guarded by m_lock
    // The executor's thread only.
    int m_lastStatus = -1;
    int m_pollInterval = 1;
    int m_budget = 0;
    std::function<void(TPollingQrCodeRes)> m_pollCallback;
    qbase::Timer<Model> m_timer;
};

} // namespace Tolv::Login::QrCode
