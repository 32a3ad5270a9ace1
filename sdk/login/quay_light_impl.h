// The silent sign-in through the platform client: the platform's pay library gives a ticket of
// the signed-in platform user, and the ticket becomes a signed-in player without any window.
// A ticket of the account system goes to the core's ticket login; a ticket of another login
// channel is exchanged for a user at the service. Every outcome reaches the game through the
// core's login result (slot 1); failures carry the network-failure text.
#pragma once

#include "mcount_impl.h"
#include "user_model.h"

#include <string>

class QuaylightImpl : public ImplBase
{
public:
    static QuaylightImpl &GetInstance();

    // On the game's thread: bans the user centre's logout for good, binds the pay library once
    // (code 7 when it cannot be bound or initialised; the next call tries again) and asks it for
    // a ticket; returns at once.
    void Login();
    // The pay library's ticket answer, on any thread: posted to the UI thread as it is.
    void OnGetTicket(bool success, int code, const std::string &ticket, const std::string &message);
    // On the UI thread: a failure is mapped by FailureCodeOf; a ticket (or the test option's text
    // in its place) that is not a JSON object is a ticket of the account system; an object's
    // "ticket" goes to the ticket login for "login_channel" "orlimar", else to the exchange.
    void HandleTicketResult(bool success, int code, const std::string &ticket,
                            const std::string &message);
    // On the UI thread: the device and the exchange run on the core's net thread; the user (mode
    // 4) or the failure (code 1) comes back to the UI thread.
    void ExchangeTokenLogin(const std::string &ticket);

    // The code reported for a platform failure code: 0 stays 0, 1 to 12 give 3, 100 to 102 give
    // 4 to 6, anything else 8.
    static int FailureCodeOf(int platformCode);

private:
    QuaylightImpl() = default;

    // On the UI thread, with what the net thread got: a device or not, the exchange's code and
    // the user made from its reply.
    void FinishExchange(bool haveDevice, int code, const User &user);
    static void ReportFailure(int code);

    bool m_ready = false; // Login's thread only
};
