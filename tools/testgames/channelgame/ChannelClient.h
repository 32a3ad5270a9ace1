// The game side of the client's window-message channels, as the test games play it: it registers
// the windows, reports every message it receives as one line, answers pings (unless told not to)
// and sends the requests that a command names. Shared by the channel game and the scripted game
// stand-in. One per process.
//
// Request commands, one per call, with their words:
//   ticket <code>            message 13 with the game's key
//   switch <text>            message 15
//   web <game id> <command>  message 16
//   corrupt <json>           repair message 9 for the game's id
//   check                    repair message 10
//   raw <id> <bytes> [from]  a main-channel block of that size; "from" 0 or a window handle
//   pong                     message 10 with the game's key and index, unasked
//   ping-client <key> <index> <w0> <w1> <w2> <text>
//                            message 9 from the held server window to that client window: the
//                            text in a 256-byte field (no NUL when it fills it), then the words
//   ticket-client <key> <index> <text>
//                            message 14 the same way, the text in a 512-byte field
// Each request reports "sent <what> <result>"; "switch" and "web" go through kivipc::SendText and
// SendPair, as the start-up launcher sends them. A received message 15 or 16 of the launcher's
// size is reported with its fields ("text=", "line=", each with "bytes=") and "filled=1" when
// every field ends in "0" bytes after its NUL; a received ping answer (10) with its "text=" and
// its three "words=".
#pragma once

#include <functional>
#include <istream>
#include <string>

namespace channelclient {

// Receives the report lines; called from the channel's window threads and the caller's.
using Output = std::function<void(const std::string &line)>;

struct PingAnswers
{
    bool answer = true;
    // Answers only this many pings; -1 for every ping.
    int left = -1;
    // Blocks the main window's thread at the first ping, so that it never answers again.
    bool hang = false;
};

// Set both before the first registration.
void setOutput(Output output);
void setPingAnswers(const PingAnswers &answers);

// The registration results, as "main=<result>:<index>", "repair=<result>", "holdmain=<result>",
// "holdrepair=<result>" and "holdclients=<windows registered>".
std::string registerMain(const std::string &key);
// Registers the client window of `key` at every index, each at once by its name: what 101
// registerMain calls hold, without walking the taken indexes again for each.
std::string holdClientWindows(const std::string &key);
std::string registerRepair(int gameId);
std::string holdMainServer();
std::string holdRepairServer();

// Sends the request `command` names, with the rest of its words from `words`.
void request(const std::string &command, std::istream &words);

} // namespace channelclient
