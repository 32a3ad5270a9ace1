// Push websocket frames: the text of one frame through the client's receive path (parse, envelope,
// de-duplication) and every accepted payload through the gateway's log form and the push
// dispatch, as the gateway model hands it on.
#include "FuzzSupport.h"

#include "PushSrvImpl.h"
#include "PushWebSocketClient.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <exception>
#include <string>

namespace {

// Both live until the process ends: destroyed among the exit handlers, the application would
// outlive the statics it needs.
QCoreApplication *g_application = nullptr;
ws::PushWebSocketClient *g_client = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::isolate();
    fuzz::quietLogs();
    g_application = new QCoreApplication(*argc, *argv);
    g_client = new ws::PushWebSocketClient;
    QObject::connect(g_client, &ws::PushWebSocketClient::sigWsReceived,
                     [](const WsPushDataType::WsBasicMsg &basicMsg, const nlohmann::json &data) {
                         const std::string shown = data.dump();
                         (void)shown;
                         try {
                             ws::PushSrvImpl::instance()->onPushMessage(basicMsg, data);
                         } catch (const std::exception &) {
                         }
                     });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    g_client->onTextMessageReceived(
        QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
