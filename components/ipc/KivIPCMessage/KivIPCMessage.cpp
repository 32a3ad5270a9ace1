#include "KivIPCMessage.h"

#include "Channel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <unistd.h>

using kivipc::detail::Channel;
using kivipc::detail::fieldText;
using kivipc::detail::putText;
using kivipc::detail::readInt;
using kivipc::detail::writeInt;

namespace {

constexpr std::uint32_t kMainTimeoutMs = 1000;
constexpr std::uint32_t kRepairTimeoutMs = 5000;
// A ticket request's key is read as wide as the key field of the other messages.
constexpr int kKeyWidth = 256;

Channel &mainChannel()
{
    static Channel channel(kMainTimeoutMs, true);
    return channel;
}

Channel &repairChannel()
{
    static Channel channel(kRepairTimeoutMs, false);
    return channel;
}

// The UTF-16 length of a UTF-8 text; a byte that starts no valid sequence counts as one unit.
size_t utf16Length(const std::string &text)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

// The open ticket requests: one per sending window, its latest. An entry goes once its ticket
// was sent, once its window is gone, or, when the table is full, oldest first.
class TicketRequesters
{
public:
    void record(zg_hwnd window, const std::string &key, int index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                        [&](const Request &request) {
                                            return request.window == window
                                                   || !zgbus_is_window(request.window);
                                        }),
                         m_requests.end());
        if (m_requests.size() >= kivipc::detail::kMaxTicketRequests)
            m_requests.pop_front();
        m_requests.push_back({window, key, index});
    }
    // Takes the request of key and index that `window` made; false when it made none.
    bool take(zg_hwnd window, const std::string &key, int index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const Request &request) {
            return request.window == window && request.index == index && request.key == key;
        });
        if (it == m_requests.end())
            return false;
        m_requests.erase(it);
        return true;
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.size();
    }

private:
    struct Request
    {
        zg_hwnd window;
        std::string key;
        int index;
    };
    mutable std::mutex m_mutex;
    std::deque<Request> m_requests;
};

TicketRequesters &ticketRequesters()
{
    static TicketRequesters requesters;
    return requesters;
}

// A block that names no sending window cannot be answered or checked: it is dropped.
bool droppedWithoutSender(zg_hwnd sender, int id, bool logs)
{
    if (sender)
        return false;
    // Message 1 of a starting server names no sending window, and nothing acts on it.
    if (logs && id != 1)
        SPDLOG_WARN("[ipc] message {} without a sending window dropped", id);
    return true;
}

// The client window that RegisterClient registered last.
struct ClientRegistration
{
    std::mutex mutex;
    std::string key;
    int index = -1;
};

ClientRegistration &clientRegistration()
{
    static ClientRegistration registration;
    return registration;
}

// A launcher text field: the text's first width - 1 bytes, a NUL, "0" bytes to the end.
void putLauncherText(std::uint8_t *field, int width, const std::string &text)
{
    std::memset(field, '0', size_t(width));
    const size_t used = std::min(text.size(), size_t(width - 1));
    std::memcpy(field, text.data(), used);
    field[used] = 0;
}

int sendFromClient(int id, const std::uint8_t *payload, int length)
{
    std::string key;
    int index;
    {
        ClientRegistration &registration = clientRegistration();
        std::lock_guard<std::mutex> lock(registration.mutex);
        key = registration.key;
        index = registration.index;
    }
    if (index < 0)
        return kivipc::SS_NO_CLIENT_WINDOW;
    zg_hwnd server;
    zg_hwnd client;
    if (const int found = kivipc::FindWindows(key, index, &server, &client); found != kivipc::SS_OK)
        return found;
    return kivipc::Send(client, server, id, payload, length);
}

} // namespace

namespace kivipc {

std::string LogPrefix(const std::string &text)
{
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kLogPrefixBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += char(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (text.size() > kLogPrefixBytes)
        shown += "...";
    return shown;
}

std::string ServerWindowName()
{
    return "VOSK_ZG_Main";
}

std::string ClientWindowName(const std::string &key, int index)
{
    const std::string part = "p" + key + "_i" + std::to_string(index);
    if (utf16Length(part) > 63)
        return {};
    return "VOSK_ZG_clientZG" + part;
}

int Register(const std::string &name, Dispatcher dispatcher)
{
    return mainChannel().registerWindow(name, dispatcher);
}

int RegisterClient(const std::string &key, Dispatcher dispatcher, int *index)
{
    for (int i = 0; i <= kMaxClientIndex; ++i) {
        const std::string name = ClientWindowName(key, i);
        if (name.empty())
            return SS_NO_CLIENT_WINDOW;
        const int result = Register(name, dispatcher);
        if (result == SS_ALREADY_EXISTS)
            continue;
        if (index)
            *index = i;
        if (result == SS_OK) {
            ClientRegistration &registration = clientRegistration();
            std::lock_guard<std::mutex> lock(registration.mutex);
            registration.key = key;
            registration.index = i;
        }
        return result;
    }
    return SS_NO_FREE_INDEX;
}

int RegisterClient(const std::string &key)
{
    return RegisterClient(key, &ClientCallback, nullptr);
}

bool ServerExists()
{
    return Channel::find(ServerWindowName()) != 0;
}

int SendText(const std::string &text)
{
    std::uint8_t payload[256];
    putLauncherText(payload, 256, text);
    return sendFromClient(15, payload, sizeof payload);
}

int SendPair(const std::string &text, const std::string &commandLine)
{
    std::uint8_t payload[512];
    putLauncherText(payload, 256, text);
    putLauncherText(payload + 256, 256, commandLine);
    return sendFromClient(16, payload, sizeof payload);
}

int ClientCallback(zg_hwnd sender, zg_hwnd own, int id, int, const std::uint8_t *payload,
                   int length)
{
    constexpr int kPingLength = 268;
    if (id != 9 || length < kPingLength)
        return 0;
    std::uint8_t answer[kPingLength];
    putLauncherText(answer, 256, fieldText(payload, length, 0, 256));
    std::memcpy(answer + 256, payload + 256, kPingLength - 256);
    Send(own, sender, 10, answer, sizeof answer);
    return 0;
}

int FindWindows(const std::string &key, int index, zg_hwnd *server, zg_hwnd *client)
{
    *server = 0;
    *client = Channel::find(ClientWindowName(key, index));
    if (!*client)
        return SS_NO_CLIENT_WINDOW;
    *server = Channel::find(ServerWindowName());
    return *server ? SS_OK : SS_NO_SERVER_WINDOW;
}

int Send(zg_hwnd from, zg_hwnd to, int id, const void *payload, int length)
{
    return mainChannel().send(from, to, id, payload, length);
}

int ServerStart()
{
    const std::string name = ServerWindowName();
    int result = Register(name, &ServerMessageProc);
    if (result != SS_ALREADY_EXISTS)
        return result;
    SPDLOG_INFO("SS_ALREADY_EXISTS");
    if (const zg_hwnd held = Channel::find(name)) {
        SPDLOG_WARN("[message]has find wind, but it should not exist now, will destroy it");
        const int destroyed = zgbus_destroy_window(held);
        SPDLOG_WARN("[message]DestroyWindow ret {}, last error {}", destroyed,
                    zgbus_get_last_error());
        SPDLOG_WARN("[message]will regist again");
        result = Register(name, &ServerMessageProc);
        if (result == SS_ALREADY_EXISTS)
            SPDLOG_INFO("[message]SS_ALREADY_EXISTS");
    }
    Send(0, Channel::find(name), 1, nullptr, 0);
    return result;
}

void ServerStop()
{
    mainChannel().stop();
}

void SetServerCallback(ServerCallback *callback)
{
    mainChannel().setCallback(callback);
}

int ServerMessageProc(zg_hwnd sender, zg_hwnd, int id, int, const std::uint8_t *payload,
                      int length)
{
    if (droppedWithoutSender(sender, id, true))
        return 0;
    Channel &channel = mainChannel();
    switch (id) {
    case 13: {
        if (length < 5)
            return 0;
        const int code = readInt(payload, 0);
        const std::string key = fieldText(payload, length, 4, kKeyWidth);
        const int index = code >= 100 ? code - 101 : 0;
        ticketRequesters().record(sender, key, index);
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            if (code == 0)
                callback.ClientRequestTicket(key, 0);
            else
                callback.ClientRequestTicketContainQrCode(key, index);
        });
        break;
    }
    case 10:
        if (length < 260)
            return 0;
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            callback.ClientPingReply(fieldText(payload, length, 0, 256), readInt(payload, 256));
        });
        break;
    case 15:
        if (length < 1)
            return 0;
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            const std::string gameId = fieldText(payload, length, 0, 256);
            SPDLOG_INFO("switch game from launcher={}", LogPrefix(gameId));
            callback.ClientRequestSwitchGame(gameId);
        });
        break;
    case 16:
        if (length < 257)
            return 0;
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            callback.ClientRequestWebCommand(fieldText(payload, length, 0, 256),
                                             fieldText(payload, length, 256, 256));
        });
        break;
    default:
        break;
    }
    return 0;
}

void SendPing(const std::string &key, int index)
{
    zg_hwnd server;
    zg_hwnd client;
    if (FindWindows(key, index, &server, &client) != SS_OK)
        return;
    std::uint8_t payload[268];
    putText(payload, 256, key);
    writeInt(payload, 256, index);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t counter = std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
    writeInt(payload, 260, std::int32_t(counter & 0xffffffffu));
    writeInt(payload, 264, std::int32_t(counter >> 32));
    Send(server, client, 9, payload, sizeof payload);
}

int SendTicket(int index, const std::string &key, const std::string &ticket)
{
    zg_hwnd server;
    zg_hwnd client;
    if (const int found = FindWindows(key, index, &server, &client); found != SS_OK)
        return found;
    if (!ticketRequesters().take(client, key, index)) {
        SPDLOG_WARN("[ipc] ticket for index {} not sent: the window now under that name did not "
                    "ask for it",
                    index);
        return SS_NO_CLIENT_WINDOW;
    }
    std::uint8_t payload[512];
    putText(payload, sizeof payload, ticket);
    return Send(server, client, 14, payload, sizeof payload);
}

} // namespace kivipc

namespace kivipc::detail {

std::size_t ticketRequestCount()
{
    return ticketRequesters().size();
}

} // namespace kivipc::detail

namespace kivgamerepair {

std::string ServerWindowName()
{
    return "GAMEREPAIR_ZG_Main";
}

std::string ClientWindowName(int gameId)
{
    return "GAMEREPAIR_ZG_CLIENT_GAMEREPAIR_ZG__i" + std::to_string(gameId);
}

int Register(const std::string &name, Dispatcher dispatcher)
{
    return repairChannel().registerWindow(name, dispatcher);
}

int FindWindows(int gameId, zg_hwnd *server, zg_hwnd *client)
{
    *server = 0;
    *client = Channel::find(ClientWindowName(gameId));
    if (!*client)
        return kivipc::SS_NO_CLIENT_WINDOW;
    *server = Channel::find(ServerWindowName());
    return *server ? kivipc::SS_OK : kivipc::SS_NO_SERVER_WINDOW;
}

int Send(zg_hwnd from, zg_hwnd to, int id, const void *payload, int length)
{
    return repairChannel().send(from, to, id, payload, length);
}

int ServerStart()
{
    const std::string name = ServerWindowName();
    const int result = Register(name, &ServerMessageProc);
    if (result != kivipc::SS_ALREADY_EXISTS)
        return result;
    const zg_hwnd held = Channel::find(name);
    if (held && zgbus_window_pid(held) != ::getpid())
        Send(0, held, 1, nullptr, 0);
    return result;
}

void ServerStop()
{
    repairChannel().stop();
}

void SetServerCallback(ServerCallback *callback)
{
    repairChannel().setCallback(callback);
}

int ServerMessageProc(zg_hwnd sender, zg_hwnd, int id, int, const std::uint8_t *payload,
                      int length)
{
    if (droppedWithoutSender(sender, id, false))
        return 0;
    Channel &channel = repairChannel();
    if (id == 9 && length >= 9) {
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            callback.ClientMarkContentCorruptRequest(readInt(payload, 0),
                                                     fieldText(payload, length, 8, length - 8));
        });
    } else if (id == 10 && length >= 4) {
        channel.withCallback<ServerCallback>([&](ServerCallback &callback) {
            callback.ClientMarkContentCorruptResultCheckRequest(readInt(payload, 0));
        });
    }
    return 0;
}

int SendRepairResult(int gameId, int failed, const std::string &text)
{
    zg_hwnd server;
    zg_hwnd client;
    if (const int found = FindWindows(gameId, &server, &client); found != kivipc::SS_OK)
        return found;
    std::uint8_t payload[264];
    writeInt(payload, 0, gameId);
    writeInt(payload, 4, failed);
    putText(payload + 8, 256, text);
    return Send(server, client, 11, payload, sizeof payload);
}

} // namespace kivgamerepair
