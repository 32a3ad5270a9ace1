// Scripting of the pay library stand-in, for tests. The script is one JSON text:
//
//   {"create_null": true,                          CreateInterface gives null
//    "init": false,                                the interface's Init answers false
//    "purchase": "success" | "closed" | "paying" | {"code": 3, "message": "<text>"},
//                                                  the answer to each Purchase: onPaySuccess,
//                                                  onPayBrowserWndClose, onPaying, onPayFailure
//                                                  (absent: no answer)
//    "ticket": "<text>" | null | {"code": 12, "message": "<text>"},
//                                                  the answer to each GetTicket: onGetTicketSuccess
//                                                  with the text or null, onGetTicketFailure
//                                                  (absent: the ticket "stub-ticket")
//    "delay_ms": 50,                               each answer waits this long first
//    "inline": true}                               answers inside the call, on the caller's thread
//
// Without "inline" every answer comes from a thread of the stand-in's own, one per call. The
// stand-in writes one line through the logger it is given for each call it receives ("Init",
// "Purchase", "GetTicket", and "ReleaseInterface" once its answers are given), never a purchase
// text or a ticket.
//
// The record (kivPayStubRecord) is a JSON object: "mode" (of the last CreateInterface, -1 before
// one), "logger" (the lines written through the logger), "purchases" (the texts of Purchase),
// "game_ids" (those of GetTicket), "calls" (a count per operation: "CreateInterface",
// "ReleaseInterface", "Init", "SetCallback", "SetLogger", "Purchase", "GetTicket") and
// "answer_threads" (std::hash of the thread id of each answer, in order).
#pragma once

#define KIVPAY_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the script; 0 on success, -1 when the text does not parse.
KIVPAY_API int kivPayStubScript(const char *json);
// The count of one operation's calls since the last reset.
KIVPAY_API int kivPayStubCount(const char *what);
// The record as a JSON text, valid until the next call.
KIVPAY_API const char *kivPayStubRecord(void);
// Waits for the answer threads, then clears the script and the record.
KIVPAY_API void kivPayStubReset(void);

#ifdef __cplusplus
}
#endif
