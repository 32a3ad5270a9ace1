// A game as the client's window-message channels see it. It registers the windows its options
// name, prints every message it receives as one line, answers pings (unless told not to), and
// sends the requests that standard input asks for, one per line:
//   ticket <code>            message 13 with the game's key
//   switch <text>            message 15
//   web <game id> <command>  message 16
//   corrupt <json>           repair message 9 for the game's id
//   check                    repair message 10
//   raw <id> <bytes> [from]  a main-channel block of that size; "from" 0 or a window handle
//   pong                     message 10 with the game's key and index, unasked
//   quit
// Options besides the windows: "--no-answer" answers no ping, "--answer N" only the first N, and
// "--hang" blocks the main window's thread at the first ping, so that it never answers a send
// again (a game that hangs).
// Each request prints "sent <what> <result>". Text fields are filled with "0" after their NUL,
// as the start-up launcher fills them.
#include "KivIPCMessage.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_output;
bool g_answerPings = true;
int g_answersLeft = -1;
bool g_hang = false;
std::string g_key;
int g_index = -1;
int g_gameId = 0;

void print(const std::string &line)
{
    std::lock_guard<std::mutex> lock(g_output);
    std::cout << line << std::endl;
}

std::string text(const std::uint8_t *payload, int length, int offset, int width)
{
    if (offset >= length)
        return {};
    const int end = std::min(length, offset + width);
    const auto *start = reinterpret_cast<const char *>(payload + offset);
    return std::string(start, strnlen(start, size_t(end - offset)));
}

std::int32_t number(const std::uint8_t *payload, int length, int offset)
{
    std::int32_t value = 0;
    if (offset + 4 <= length)
        std::memcpy(&value, payload + offset, 4);
    return value;
}

void fillText(std::uint8_t *field, int width, const std::string &value)
{
    std::memset(field, '0', size_t(width));
    const size_t used = std::min(value.size(), size_t(width - 1));
    std::memcpy(field, value.data(), used);
    field[used] = 0;
}

int mainProc(zg_hwnd sender, zg_hwnd own, int id, int, const std::uint8_t *payload, int length)
{
    std::ostringstream line;
    line << "main " << id << " length=" << length << " sender=" << sender
         << " pid=" << kivipc::CurrentSenderPid();
    if (id == 9 && length >= 260) {
        line << " key=" << text(payload, length, 0, 256) << " index=" << number(payload, length, 256);
        if (g_hang) {
            print(line.str() + " hanging");
            for (;;)
                ::pause();
        }
        if (g_answerPings && g_answersLeft != 0) {
            if (g_answersLeft > 0)
                --g_answersLeft;
            std::vector<std::uint8_t> reply(payload, payload + length);
            fillText(reply.data(), 256, text(payload, length, 0, 256));
            kivipc::Send(own, sender, 10, reply.data(), length);
        }
    } else if (id == 14) {
        line << " ticket=" << text(payload, length, 0, 512);
    }
    print(line.str());
    return 0;
}

int repairProc(zg_hwnd sender, zg_hwnd, int id, int, const std::uint8_t *payload, int length)
{
    std::ostringstream line;
    line << "repair " << id << " length=" << length << " sender=" << sender;
    if (id == 11)
        line << " game=" << number(payload, length, 0) << " failed=" << number(payload, length, 4)
             << " text=" << text(payload, length, 8, 256);
    print(line.str());
    return 0;
}

int sendMain(int id, const std::vector<std::uint8_t> &payload, zg_hwnd from, bool fromGiven)
{
    zg_hwnd server = 0;
    zg_hwnd client = 0;
    kivipc::FindWindows(g_key, g_index, &server, &client);
    if (!server)
        server = zgbus_find_window(ZG_WINDOW_MESSAGE, kivipc::ServerWindowName().c_str(),
                                   kivipc::ServerWindowName().c_str());
    return kivipc::Send(fromGiven ? from : client, server, id, payload.data(), int(payload.size()));
}

int sendRepair(int id, const std::vector<std::uint8_t> &payload)
{
    zg_hwnd server = 0;
    zg_hwnd client = 0;
    kivgamerepair::FindWindows(g_gameId, &server, &client);
    return kivgamerepair::Send(client, server, id, payload.data(), int(payload.size()));
}

void run(const std::string &command, std::istringstream &rest)
{
    std::vector<std::uint8_t> payload;
    int result = -1;
    if (command == "ticket") {
        int code = 0;
        rest >> code;
        payload.resize(4 + 256);
        std::memcpy(payload.data(), &code, 4);
        fillText(payload.data() + 4, 256, g_key);
        result = sendMain(13, payload, 0, false);
    } else if (command == "switch") {
        std::string value;
        rest >> value;
        payload.resize(256);
        fillText(payload.data(), 256, value);
        result = sendMain(15, payload, 0, false);
    } else if (command == "web") {
        std::string gameId;
        rest >> gameId;
        std::string webCommand;
        std::getline(rest >> std::ws, webCommand);
        payload.resize(512);
        fillText(payload.data(), 256, gameId);
        fillText(payload.data() + 256, 256, webCommand);
        result = sendMain(16, payload, 0, false);
    } else if (command == "corrupt") {
        std::string json;
        std::getline(rest >> std::ws, json);
        payload.resize(8 + json.size() + 1);
        std::memcpy(payload.data(), &g_gameId, 4);
        std::memcpy(payload.data() + 8, json.c_str(), json.size() + 1);
        result = sendRepair(9, payload);
    } else if (command == "check") {
        payload.resize(4);
        std::memcpy(payload.data(), &g_gameId, 4);
        result = sendRepair(10, payload);
    } else if (command == "pong") {
        payload.assign(268, 0);
        fillText(payload.data(), 256, g_key);
        std::memcpy(payload.data() + 256, &g_index, 4);
        result = sendMain(10, payload, 0, false);
    } else if (command == "raw") {
        int id = 0;
        int size = 0;
        rest >> id >> size;
        zg_hwnd from = 0;
        const bool fromGiven = bool(rest >> from);
        payload.assign(size_t(size), 0);
        for (int i = 0; i < size; ++i)
            payload[size_t(i)] = std::uint8_t(i);
        result = sendMain(id, payload, from, fromGiven);
    }
    print("sent " + command + " " + std::to_string(result));
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> done;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--main") {
            g_key = value;
            ++i;
            const int result = kivipc::RegisterClient(g_key, &mainProc, &g_index);
            done.push_back("main=" + std::to_string(result) + ":" + std::to_string(g_index));
        } else if (option == "--repair") {
            g_gameId = std::stoi(value);
            ++i;
            const int result = kivgamerepair::Register(kivgamerepair::ClientWindowName(g_gameId),
                                                       &repairProc);
            done.push_back("repair=" + std::to_string(result));
        } else if (option == "--hold-main") {
            done.push_back("holdmain=" + std::to_string(kivipc::Register(kivipc::ServerWindowName(), &mainProc)));
        } else if (option == "--hold-repair") {
            done.push_back("holdrepair=" + std::to_string(kivgamerepair::Register(kivgamerepair::ServerWindowName(), &repairProc)));
        } else if (option == "--no-answer") {
            g_answerPings = false;
        } else if (option == "--answer") {
            g_answersLeft = std::stoi(value);
            ++i;
        } else if (option == "--hang") {
            g_hang = true;
        }
    }
    std::string ready = "ready pid=" + std::to_string(::getpid());
    for (const std::string &item : done)
        ready += " " + item;
    print(ready);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit")
            break;
        run(command, words);
    }
    std::fflush(stdout);
    ::_exit(0);
}
