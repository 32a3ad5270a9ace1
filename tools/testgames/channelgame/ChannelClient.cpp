#include "ChannelClient.h"

#include "KivIPCMessage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace channelclient {
namespace {

std::mutex g_mutex;
Output g_output;
PingAnswers g_answers;
std::string g_key;
int g_index = -1;
int g_gameId = 0;

void print(const std::string &line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_output)
        g_output(line);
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

// Whether this ping is answered; counts the answer.
bool takeAnswer()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_answers.answer || g_answers.left == 0)
        return false;
    if (g_answers.left > 0)
        --g_answers.left;
    return true;
}

int mainProc(zg_hwnd sender, zg_hwnd own, int id, int, const std::uint8_t *payload, int length)
{
    std::ostringstream line;
    line << "main " << id << " length=" << length << " sender=" << sender
         << " pid=" << kivipc::CurrentSenderPid();
    if (id == 9 && length >= 260) {
        line << " key=" << text(payload, length, 0, 256) << " index=" << number(payload, length, 256);
        if (g_answers.hang) {
            print(line.str() + " hanging");
            for (;;)
                ::pause();
        }
        if (takeAnswer()) {
            std::vector<std::uint8_t> reply(payload, payload + length);
            fillText(reply.data(), 256, text(payload, length, 0, 256));
            kivipc::Send(own, sender, 10, reply.data(), length);
        }
    } else if (id == 10 && length >= 268) {
        line << " text=" << text(payload, length, 0, 256) << " words=" << number(payload, length, 256)
             << "," << number(payload, length, 260) << "," << number(payload, length, 264);
    } else if (id == 14) {
        line << " ticket=" << text(payload, length, 0, 512);
    } else if ((id == 15 || id == 16) && length == 256 * (id - 14)) {
        // The launcher's text fields: a text, its NUL and "0" bytes to the end of the field.
        bool filled = true;
        for (int field = 0; field < length; field += 256) {
            const std::string value = text(payload, length, field, 256);
            line << (field ? " line=" : " text=") << value << " bytes=" << value.size();
            filled = filled && value.size() < 256
                     && std::all_of(payload + field + value.size() + 1, payload + field + 256,
                                    [](std::uint8_t byte) { return byte == '0'; });
        }
        line << " filled=" << filled;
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

// From the held server window to the client window of key and index.
int sendToClient(const std::string &key, int index, int id,
                 const std::vector<std::uint8_t> &payload)
{
    const std::string server = kivipc::ServerWindowName();
    const std::string client = kivipc::ClientWindowName(key, index);
    return kivipc::Send(zgbus_find_window(ZG_WINDOW_MESSAGE, server.c_str(), server.c_str()),
                        zgbus_find_window(ZG_WINDOW_MESSAGE, client.c_str(), client.c_str()), id,
                        payload.data(), int(payload.size()));
}

// The rest of the line in a field of `width` bytes, without a NUL when it fills the field.
void putRest(std::istream &words, std::uint8_t *field, size_t width)
{
    std::string value;
    std::getline(words >> std::ws, value);
    std::memcpy(field, value.data(), std::min(value.size(), width));
}

int sendRepair(int id, const std::vector<std::uint8_t> &payload)
{
    zg_hwnd server = 0;
    zg_hwnd client = 0;
    kivgamerepair::FindWindows(g_gameId, &server, &client);
    return kivgamerepair::Send(client, server, id, payload.data(), int(payload.size()));
}

} // namespace

void setOutput(Output output)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_output = std::move(output);
}

void setPingAnswers(const PingAnswers &answers)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers = answers;
}

std::string registerMain(const std::string &key)
{
    g_key = key;
    const int result = kivipc::RegisterClient(g_key, &mainProc, &g_index);
    return "main=" + std::to_string(result) + ":" + std::to_string(g_index);
}

std::string holdClientWindows(const std::string &key)
{
    int held = 0;
    for (int index = 0; index <= kivipc::kMaxClientIndex; ++index) {
        if (kivipc::Register(kivipc::ClientWindowName(key, index), &mainProc) == kivipc::SS_OK)
            ++held;
    }
    return "holdclients=" + std::to_string(held);
}

std::string registerRepair(int gameId)
{
    g_gameId = gameId;
    return "repair="
           + std::to_string(kivgamerepair::Register(kivgamerepair::ClientWindowName(g_gameId),
                                                    &repairProc));
}

std::string holdMainServer()
{
    return "holdmain=" + std::to_string(kivipc::Register(kivipc::ServerWindowName(), &mainProc));
}

std::string holdRepairServer()
{
    return "holdrepair="
           + std::to_string(kivgamerepair::Register(kivgamerepair::ServerWindowName(), &repairProc));
}

void request(const std::string &command, std::istream &words)
{
    std::vector<std::uint8_t> payload;
    int result = -1;
    if (command == "ticket") {
        int code = 0;
        words >> code;
        payload.resize(4 + 256);
        std::memcpy(payload.data(), &code, 4);
        fillText(payload.data() + 4, 256, g_key);
        result = sendMain(13, payload, 0, false);
    } else if (command == "switch") {
        std::string value;
        words >> value;
        result = kivipc::SendText(value);
    } else if (command == "web") {
        std::string gameId;
        words >> gameId;
        std::string webCommand;
        std::getline(words >> std::ws, webCommand);
        result = kivipc::SendPair(gameId, webCommand);
    } else if (command == "corrupt") {
        std::string json;
        std::getline(words >> std::ws, json);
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
    } else if (command == "ping-client" || command == "ticket-client") {
        std::string key;
        int index = -1;
        words >> key >> index;
        const bool ping = command == "ping-client";
        payload.assign(ping ? 268 : 512, 0);
        if (ping) {
            std::int32_t values[3] = {};
            words >> values[0] >> values[1] >> values[2];
            std::memcpy(payload.data() + 256, values, sizeof values);
        }
        putRest(words, payload.data(), ping ? 256 : 512);
        result = sendToClient(key, index, ping ? 9 : 14, payload);
    } else if (command == "raw") {
        int id = 0;
        int size = 0;
        words >> id >> size;
        zg_hwnd from = 0;
        const bool fromGiven = bool(words >> from);
        payload.assign(size_t(size), 0);
        for (int i = 0; i < size; ++i)
            payload[size_t(i)] = std::uint8_t(i);
        result = sendMain(id, payload, from, fromGiven);
    }
    print("sent " + command + " " + std::to_string(result));
}

} // namespace channelclient
