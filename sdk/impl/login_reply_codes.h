// The failure codes that a refused Corvanet or ticket sign-in reports to the game, by the
// service's reply code.
#pragma once

// The code of the failed login (slot 1) after a refused Corvanet sign-in.
int CorvanetLoginFailureCode(int reply);

// A refused ticket sign-in: the code of the failed login when the ticket signs in for the
// platform client, and the code of the ticket result (slot 22) otherwise.
struct TicketLoginFailureCodes
{
    int login;
    int ticket;
};
TicketLoginFailureCodes TicketLoginFailureCodesOf(int reply);

// 1418 and 1419: the reply's message is shown in a confirmation box before the failure is
// reported.
bool ShowsReplyMessageFirst(int reply);
