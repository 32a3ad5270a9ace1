// The window-message channels' messages as a game or the launcher sends them: the first byte
// selects the channel (even: main, odd: repair), the second the message id, the third the
// sending window; the rest is the payload, handed to the server's dispatcher with a callback that
// reads every text. The ticket request table must stay within its cap.
#include "FuzzSupport.h"

#include "Channel.h"
#include "KivIPCMessage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile std::size_t g_sink;

class MainCallback : public kivipc::ServerCallback
{
public:
    void ClientPingReply(std::string key, int index) override { g_sink = key.size() + index; }
    void ClientRequestTicket(std::string key, int index) override { check(key, index); }
    void ClientRequestTicketContainQrCode(std::string key, int index) override
    {
        check(key, index);
    }
    void ClientRequestSwitchGame(std::string gameId) override
    {
        g_sink = kivipc::LogPrefix(gameId).size();
    }
    void ClientRequestWebCommand(std::string gameId, std::string command) override
    {
        g_sink = gameId.size() + command.size();
    }

private:
    static void check(const std::string &key, int index)
    {
        if (key.size() > 256) {
            std::fprintf(stderr, "a ticket request's key of %zu bytes\n", key.size());
            std::abort();
        }
        g_sink = kivipc::LogPrefix(key).size() + std::size_t(index);
    }
};

class RepairCallback : public kivgamerepair::ServerCallback
{
public:
    void ClientMarkContentCorruptRequest(int gameId, std::string jsonParam) override
    {
        g_sink = std::size_t(gameId) + jsonParam.size();
    }
    void ClientMarkContentCorruptResultCheckRequest(int gameId) override
    {
        g_sink = std::size_t(gameId);
    }
};

MainCallback g_main;
RepairCallback g_repair;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    fuzz::quietLogs();
    kivipc::SetServerCallback(&g_main);
    kivgamerepair::SetServerCallback(&g_repair);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int id = data[1];
    // Windows that are gone, as a flood's would be; 0 names none.
    const zg_hwnd sender = data[2] ? zg_hwnd(0x7fff0000u + data[2]) : 0;
    const std::uint8_t *payload = data + 3;
    const int length = int(size - 3);
    if (data[0] % 2 == 0)
        kivipc::ServerMessageProc(sender, 2, id, 0, payload, length);
    else
        kivgamerepair::ServerMessageProc(sender, 2, id, 0, payload, length);
    if (kivipc::detail::ticketRequestCount() > kivipc::detail::kMaxTicketRequests) {
        std::fprintf(stderr, "the ticket request table outgrew its cap\n");
        std::abort();
    }
    return 0;
}
