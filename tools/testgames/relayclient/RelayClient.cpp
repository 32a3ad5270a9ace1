#include "RelayClient.h"

#include "IpcAuth.h"
#include "security/SecKey.h"

#include <zmq_addon.hpp>

#include <array>
#include <cstdlib>

namespace relayclient {
namespace {

constexpr char kCommands[] = "inproc://relayclient-commands";

int portOf(zmq::socket_t &socket)
{
    const std::string endpoint = socket.get(zmq::sockopt::last_endpoint);
    return std::atoi(endpoint.substr(endpoint.rfind(':') + 1).c_str());
}

Frames toFrames(std::vector<zmq::message_t> &parts)
{
    Frames frames;
    for (const zmq::message_t &part : parts)
        frames.push_back(part.to_string());
    return frames;
}

void sendFrames(zmq::socket_t &socket, const Frames &frames)
{
    std::vector<zmq::const_buffer> parts;
    for (const std::string &frame : frames)
        parts.push_back(zmq::buffer(frame));
    zmq::send_multipart(socket, parts);
}

} // namespace

int Message::code() const
{
    return frames.size() > 1 ? std::atoi(frames[1].c_str()) : 0;
}

// The receiver thread owns the publish and subscribe sockets; other threads hand it frames to
// send through the command pair.
struct RelayClient::Sockets
{
    zmq::context_t context{1};
    std::unique_ptr<ipcrelay::ZapHandler> zap;
    zmq::socket_t pub{context, zmq::socket_type::xpub};
    zmq::socket_t sub{context, zmq::socket_type::sub};
    zmq::socket_t commandsIn{context, zmq::socket_type::pair};
    zmq::socket_t commandsOut{context, zmq::socket_type::pair};
};

RelayClient::RelayClient(int pubPort, int subPort, QByteArray token)
    : m_sockets(std::make_unique<Sockets>())
    , m_token(token.isEmpty() ? ipcrelay::makeToken() : std::move(token))
{
    Sockets &s = *m_sockets;
    s.zap = std::make_unique<ipcrelay::ZapHandler>(s.context, m_token);
    for (zmq::socket_t *socket : {&s.pub, &s.sub, &s.commandsIn, &s.commandsOut})
        socket->set(zmq::sockopt::linger, 0);
    ipcrelay::makePlainServer(s.pub);
    ipcrelay::makePlainServer(s.sub);
    s.pub.bind("tcp://127.0.0.1:" + std::to_string(pubPort));
    s.sub.bind("tcp://127.0.0.1:" + std::to_string(subPort));
    s.sub.set(zmq::sockopt::subscribe, "");
    s.commandsIn.bind(kCommands);
    s.commandsOut.connect(kCommands);
    m_pubPort = portOf(s.pub);
    m_subPort = portOf(s.sub);
    m_thread = std::thread([this] { run(); });
}

RelayClient::~RelayClient()
{
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        sendFrames(m_sockets->commandsOut, {"stop"});
    }
    m_thread.join();
    m_sockets->zap.reset();
}

void RelayClient::run()
{
    Sockets &s = *m_sockets;
    for (;;) {
        std::array<zmq::pollitem_t, 3> items{
            zmq::pollitem_t{s.sub.handle(), 0, ZMQ_POLLIN, 0},
            zmq::pollitem_t{s.pub.handle(), 0, ZMQ_POLLIN, 0},
            zmq::pollitem_t{s.commandsIn.handle(), 0, ZMQ_POLLIN, 0}};
        zmq::poll(items.data(), items.size(), std::chrono::milliseconds(-1));
        std::vector<zmq::message_t> parts;
        if (items[0].revents & ZMQ_POLLIN
            && zmq::recv_multipart(s.sub, std::back_inserter(parts))) {
            Message message{toFrames(parts), std::chrono::steady_clock::now()};
            bool answer = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                answer = m_answerHeartbeats && message.code() == 10;
                m_messages.push_back(message);
            }
            m_changed.notify_all();
            if (answer)
                sendFrames(s.pub, {message.contentId(), "4"});
        }
        parts.clear();
        if (items[1].revents & ZMQ_POLLIN
            && zmq::recv_multipart(s.pub, std::back_inserter(parts))) {
            const std::string event = parts.front().to_string();
            if (!event.empty() && event[0] == '\x01') {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_subscriptions.push_back(event.substr(1));
            }
            m_changed.notify_all();
        }
        parts.clear();
        if (items[2].revents & ZMQ_POLLIN
            && zmq::recv_multipart(s.commandsIn, std::back_inserter(parts))) {
            if (parts.front().to_string_view() == "stop")
                return;
            parts.erase(parts.begin());
            sendFrames(s.pub, toFrames(parts));
        }
    }
}

void RelayClient::setAnswerHeartbeats(bool answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerHeartbeats = answer;
}

QStringList RelayClient::arguments(const LaunchOptions &o) const
{
    const auto base64 = [](const QString &text) {
        return QString::fromLatin1(text.toUtf8().toBase64());
    };
    QStringList args{
        QStringLiteral("--gameid:%1").arg(o.gameId),
        QStringLiteral("--contentid:%1").arg(o.contentId),
        QStringLiteral("--subport:%1").arg(m_pubPort),
        QStringLiteral("--pubport:%1").arg(m_subPort),
        QStringLiteral("--path:") + base64(o.path),
        QStringLiteral("--env:") + o.env,
        QStringLiteral("--oversea:%1").arg(o.oversea),
        QStringLiteral("--targetVersion:") + o.targetVersion,
        QStringLiteral("--originVersion:") + o.originVersion,
        QStringLiteral("--targetDLC:")
            + (o.targetDlcJson.isEmpty() ? QString() : base64(o.targetDlcJson)),
        QStringLiteral("--originDLC:")
            + (o.originDlcJson.isEmpty() ? QString() : base64(o.originDlcJson)),
        QStringLiteral("--scene:%1").arg(o.scene),
        QStringLiteral("--rateLimit:%1").arg(o.rateLimit),
        QStringLiteral("--deviceId:") + o.deviceId,
        QStringLiteral("--sysVer:") + o.sysVer,
        QStringLiteral("--uid:") + o.uid,
        QStringLiteral("--appVer:") + o.appVer,
        QStringLiteral("--channel:") + o.channel,
        QStringLiteral("--locale:") + o.locale,
        QStringLiteral("--macAddr:") + o.macAddr,
        QStringLiteral("--isSSD:%1").arg(o.isSSD),
        QStringLiteral("--isRepairMode:%1").arg(o.isRepairMode),
        QStringLiteral("--repairListPath:")
            + (o.repairListPath.isEmpty() ? QString() : base64(o.repairListPath)),
    };
    if (!o.subChannel.isEmpty())
        args << QStringLiteral("--subChannel:") + o.subChannel;
    return args;
}

QStringList RelayClient::signedArguments(const LaunchOptions &options)
{
    QStringList args = arguments(options);
    if (options.keyScheme == 0)
        return args;
    const KeyFileResult key = SecKey().createKeyFile(options.path,
                                                     SecKey::Scheme(options.keyScheme));
    if (!key.ok)
        return args;
    args << key.pathArgument;
    const QString signature = SecKey::signTokens(key.secretKey, args);
    if (!signature.isEmpty())
        args << signature;
    return args;
}

QProcessEnvironment RelayClient::environment(bool withToken) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(ipcrelay::kTokenVariable);
    if (withToken)
        env.insert(ipcrelay::kTokenVariable, QString::fromLatin1(m_token));
    return env;
}

std::unique_ptr<QProcess> RelayClient::start(const QString &program, const QStringList &args,
                                             bool withToken)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(withToken));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, args);
    if (!process->waitForStarted())
        return nullptr;
    return process;
}

void RelayClient::send(const Frames &frames)
{
    Frames command{"send"};
    command.insert(command.end(), frames.begin(), frames.end());
    std::lock_guard<std::mutex> lock(m_sendMutex);
    sendFrames(m_sockets->commandsOut, command);
}

void RelayClient::sendCommand(qint64 contentId, int command)
{
    send({std::to_string(contentId), std::to_string(command)});
}

void RelayClient::sendCommand(qint64 contentId, int command, const std::string &data)
{
    send({std::to_string(contentId), std::to_string(command), data});
}

std::vector<Message> RelayClient::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

bool RelayClient::waitUntil(std::chrono::milliseconds limit, const std::function<bool()> &ready)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, ready);
}

std::optional<Message> RelayClient::waitForCode(int code, std::chrono::milliseconds limit,
                                                std::size_t occurrence)
{
    std::optional<Message> found;
    waitUntil(limit, [&] {
        std::size_t seen = 0;
        for (const Message &m : m_messages) {
            if (m.code() == code && ++seen == occurrence) {
                found = m;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool RelayClient::waitForSequence(const std::vector<int> &codes, std::chrono::milliseconds limit)
{
    return waitUntil(limit, [&] {
        std::size_t next = 0;
        for (const Message &m : m_messages) {
            if (next < codes.size() && m.code() == codes[next])
                ++next;
        }
        return next == codes.size();
    });
}

bool RelayClient::waitForSubscriber(const std::string &topic, std::chrono::milliseconds limit)
{
    return waitUntil(limit, [&] {
        return std::find(m_subscriptions.begin(), m_subscriptions.end(), topic)
               != m_subscriptions.end();
    });
}

} // namespace relayclient
