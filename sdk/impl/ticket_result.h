// The result that the ticket requests give the game (callback slots 5 and 6): a kind and two
// texts, chosen by the reply's code.
#pragma once

#include <string>

enum TicketKind {
    kTicketSuccess = 0,      // the ticket, "success"
    kTicketNoUser = 1,       // no user signed in
    kTicketNetworkError = 2, // code -1
    kTicketOtherError = 3,   // any other code, or no device record
    kTicketTokenInvalid = 4, // code 1306
    kTicketTimeout = 5,      // code -3
};

struct TicketResult
{
    int kind = kTicketOtherError;
    std::string ticket;
    std::string text;
};

inline TicketResult TicketResultOf(int code, const std::string &ticket, const std::string &reason)
{
    switch (code) {
    case 0:
        return {kTicketSuccess, ticket, "success"};
    case -1:
        return {kTicketNetworkError, {}, reason};
    case -3:
        return {kTicketTimeout, {}, reason};
    case 1306:
        return {kTicketTokenInvalid, {}, reason};
    default:
        return {kTicketOtherError, {}, reason};
    }
}
