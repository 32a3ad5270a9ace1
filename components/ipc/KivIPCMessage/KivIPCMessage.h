// The two window-message channels between the client, running games and the start-up launcher:
// the main channel (kivipc: tickets, pings, game switches, web commands) and the repair channel
// (kivgamerepair: damaged-content reports and their answers). Each party owns a message-only bus
// window whose name says who it is; one message is one WM_COPYDATA block: int32 length N,
// int32 id, int32 reserved (0), then N payload bytes XORed with the shared scramble table.
//
// Sender checks: the bus drops frames of other users and frames naming a sending window that
// the sending process does not own; the servers also drop a block without a sending window, and
// a ticket goes only to the window that asked for it, once. No payload or ticket is ever logged
// beyond a short escaped prefix of a key or game id.
// C++17, no Qt; the client's server side, the launcher's and the test games' client side.
#pragma once

#include "zgbus.h"

#include <cstdint>
#include <string>

namespace kivipc {

enum Result {
    SS_OK = 0,
    SS_NO_TARGET = 1,
    SS_FOREIGN_SENDER = 2,
    SS_OWN_PROCESS = 3,
    SS_TIMEOUT = 4,
    SS_ALREADY_EXISTS = 5,
    SS_FAILED_CREATE_THREAD = 6,
    SS_NO_CLIENT_WINDOW = 7,
    SS_NO_SERVER_WINDOW = 8,
    SS_NO_FREE_INDEX = 10,
};

// Bytes in the scramble table; payload byte i uses table byte i % kScrambleSize.
constexpr int kScrambleSize = 496;
// The highest index a main-channel client may take.
constexpr int kMaxClientIndex = 100;

// (sender window, own window, id, reserved, unscrambled payload, payload length) -> 0. Runs on
// the window's own thread.
using Dispatcher = int (*)(zg_hwnd sender, zg_hwnd own, int id, int reserved,
                           const std::uint8_t *payload, int length);

// What the main server hands its messages to. Texts are byte strings.
class ServerCallback
{
public:
    virtual void ClientPingReply(std::string key, int index) = 0;
    virtual void ClientRequestTicket(std::string key, int index) = 0;
    virtual void ClientRequestTicketContainQrCode(std::string key, int index) = 0;
    virtual void ClientRequestSwitchGame(std::string gameId) = 0;
    virtual void ClientRequestWebCommand(std::string gameId, std::string command) = 0;

protected:
    ~ServerCallback() = default;
};

// "VOSK_ZG_Main".
std::string ServerWindowName();
// "VOSK_ZG_clientZG" + "p<key>_i<index>"; empty when that part exceeds 63 UTF-16 units.
std::string ClientWindowName(const std::string &key, int index);

// Creates the named message-only window on a thread of its own, exclusively: 0, 5 when the name
// is held (nothing created), 6 when the thread did not start. Any other failure is logged with
// the bus's text and still gives 0.
int Register(const std::string &name, Dispatcher dispatcher);
// Registers a client window under the lowest free index from 0 to 100; 0 with `*index` set, or
// 10 when every index is taken. The process remembers the key and index of its last successful
// registration: SendText and SendPair send from that window.
int RegisterClient(const std::string &key, Dispatcher dispatcher, int *index);
// The start-up launcher's registration: RegisterClient with ClientCallback.
int RegisterClient(const std::string &key);
// Whether the client's server window "VOSK_ZG_Main" is live.
bool ServerExists();
// From the remembered client window to the server: message 15 with one 256-byte text field, or
// message 16 with two. A field holds the text's first 255 bytes, a NUL, then "0" bytes. 0 to 4,
// 7 (no registered window) or 8 (no server window).
int SendText(const std::string &text);
int SendPair(const std::string &text, const std::string &commandLine);
// The launcher window's dispatcher: a ping (9) is answered with 10 carrying its text and its
// three words unchanged; everything else is ignored. Always 0.
int ClientCallback(zg_hwnd sender, zg_hwnd own, int id, int reserved, const std::uint8_t *payload,
                   int length);
// The server and client windows by name: 0, 7 (no client window) or 8 (no server window).
int FindWindows(const std::string &key, int index, zg_hwnd *server, zg_hwnd *client);
// Sends one block with the 1000 ms time-out: 0 to 4.
int Send(zg_hwnd from, zg_hwnd to, int id, const void *payload, int length);
// XORs the bytes with the table, in place.
void Scramble(std::uint8_t *bytes, int length);

int ServerStart();
// Ends every window of the channel and waits for their threads.
void ServerStop();
// Sets or clears the callback object; clearing returns once no dispatch still uses the old one.
void SetServerCallback(ServerCallback *callback);
// The main server's dispatcher.
int ServerMessageProc(zg_hwnd sender, zg_hwnd own, int id, int reserved,
                      const std::uint8_t *payload, int length);

// Message 9 to the client window of key and index; nothing is reported.
void SendPing(const std::string &key, int index);
// Message 14 with the ticket; only to the window that asked for it (else 7).
int SendTicket(int index, const std::string &key, const std::string &ticket);

// The verified pid of the process whose message is being dispatched on this thread; 0 outside
// a dispatch.
int CurrentSenderPid();

// Bytes of a sender's text that a log line shows.
constexpr size_t kLogPrefixBytes = 32;
// A sender's text as a log line may show it: its first kLogPrefixBytes bytes, every byte outside
// printable ASCII (and the backslash) as \xNN, and "..." when the text goes on.
std::string LogPrefix(const std::string &text);

} // namespace kivipc

namespace kivgamerepair {

using kivipc::Dispatcher;

class ServerCallback
{
public:
    virtual void ClientMarkContentCorruptRequest(int gameId, std::string jsonParam) = 0;
    virtual void ClientMarkContentCorruptResultCheckRequest(int gameId) = 0;

protected:
    ~ServerCallback() = default;
};

// "GAMEREPAIR_ZG_Main".
std::string ServerWindowName();
// "GAMEREPAIR_ZG_CLIENT_GAMEREPAIR_ZG__i<gameId>".
std::string ClientWindowName(int gameId);

int Register(const std::string &name, Dispatcher dispatcher);
int FindWindows(int gameId, zg_hwnd *server, zg_hwnd *client);
// Sends one block with the 5000 ms time-out: 0 to 4.
int Send(zg_hwnd from, zg_hwnd to, int id, const void *payload, int length);

int ServerStart();
void ServerStop();
void SetServerCallback(ServerCallback *callback);
int ServerMessageProc(zg_hwnd sender, zg_hwnd own, int id, int reserved,
                      const std::uint8_t *payload, int length);

// Message 11 to the game's repair client window.
int SendRepairResult(int gameId, int failed, const std::string &text);

} // namespace kivgamerepair
