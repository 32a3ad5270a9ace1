// DaskPayWorker: the one contact with the platform client's pay library. It binds the library on
// first use from the account library's folder (a version below 0.0.0.10 only warns), creates and
// initialises the library's interface once per process, forwards store purchases, and asks for a
// login ticket on a thread of its own. The library answers on its own threads: purchase results
// go to the game's slots 16 and 17 and ticket results to the stored callback right there.
// Ticket requests are made one at a time; the worker is the core's store-purchase binding.
#pragma once

#include "dask_pay.h"
#include "store_purchase.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

class DaskPayWorker : public DaskPayCallBack, public StorePurchaseBinding
{
public:
    using TicketCallback = std::function<void(bool ok, int code, const std::string &ticket,
                                              const std::string &message)>;

    static DaskPayWorker &GetInstance();

    // Binds the library and reads its version; false when it or one of its exports is missing.
    bool LoadLibraryAndCheckVersion() override;
    // Creates and initialises the interface (mode 1, or 0 in the test environment); true at once
    // when done before. A failure leaves the worker uninitialised for the next try.
    bool Init() override;
    // Hands the text to the initialised interface; before Init only logs.
    void Purchase(const std::string &text) override;
    // Stores a non-empty callback in place of the last one; false (callback not called) before
    // Init. Otherwise joins the previous ticket thread and asks on a new one; true. A call made
    // on the ticket thread itself (from inside the library's answer) is refused: false, logged,
    // the stored callback kept.
    bool GetTicket(TicketCallback callback);

    void onPaySuccess() override;
    void onPayFailure(int code, const char *message) override;
    void onPayBrowserWndClose() override;
    void onPaying() override;
    void onGetTicketSuccess(const char *ticket) override;
    void onGetTicketFailure(int code, const char *message) override;

    // The library's version as read at binding.
    std::string Version() const;

private:
    DaskPayWorker() = default;
    // At process exit: waits for the ticket thread, then releases the interface (the library
    // may still answer while it releases), then drops the ticket callback.
    ~DaskPayWorker() override;
    TicketCallback CurrentCallback() const;

    using CreateFn = DaskPayInterface *(*)(DaskPayMode);
    using ReleaseFn = void (*)(DaskPayInterface *);

    mutable std::mutex m_lock;
    CreateFn m_create = nullptr; // guarded by m_lock, as the members below
    ReleaseFn m_release = nullptr;
    std::string m_version;
    DaskPayInterface *m_interface = nullptr;
    bool m_initialised = false;
    TicketCallback m_ticketCallback; // copied under the lock, called outside it
    std::thread m_ticketThread;
};
