// Plays the platform client towards one downloader process in tests: binds a publish and a
// subscribe socket on 127.0.0.1 with the channel's token check, starts the downloader with its
// ports crossed, a key file and signed arguments and the token in its environment, answers its
// heartbeats, records every message with its arrival time and lets a test send any frames.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace relayclient {

using Frames = std::vector<std::string>;

struct Message
{
    Frames frames;
    std::chrono::steady_clock::time_point arrival;

    std::string contentId() const { return frames.size() > 0 ? frames[0] : std::string(); }
    // The code frame's value; 0 when missing or not a number.
    int code() const;
    std::string data() const { return frames.size() > 2 ? frames[2] : std::string(); }
};

// The command line of one start, in the client's order. Ports, key file and signature are added
// by RelayClient.
struct LaunchOptions
{
    qint64 gameId = 12;
    qint64 contentId = 12;
    QString path;
    QString env = QStringLiteral("dev");
    int oversea = 0;
    QString targetVersion = QStringLiteral("1.0.0");
    QString originVersion;
    QString targetDlcJson; // empty: "--targetDLC:"
    QString originDlcJson;
    int scene = 1;
    qint64 rateLimit = 0;
    QString deviceId = QStringLiteral("device-0001");
    QString sysVer = QStringLiteral("10.0.19045");
    QString uid;
    QString appVer = QStringLiteral("1.18.40.14");
    QString channel = QStringLiteral("platform");
    QString locale = QStringLiteral("zh_CN");
    QString macAddr = QStringLiteral("00:11:22:33:44:55");
    int isSSD = 1;
    int isRepairMode = 0;
    QString repairListPath; // not encoded yet
    QString subChannel;
    int keyScheme = 2; // 0: no key file and no signature
};

class RelayClient
{
public:
    // Binds on the given ports (0: the system picks), with the given token (empty: a fresh one).
    explicit RelayClient(int pubPort = 0, int subPort = 0, QByteArray token = {});
    ~RelayClient();
    RelayClient(const RelayClient &) = delete;
    RelayClient &operator=(const RelayClient &) = delete;

    int pubPort() const { return m_pubPort; }
    int subPort() const { return m_subPort; }
    const QByteArray &token() const { return m_token; }

    // Answer [C, "10", "heartbeat"] with [C, "4"] (on by default).
    void setAnswerHeartbeats(bool answer);

    // The unsigned arguments (no program name) with the ports crossed: this client's publish port
    // is the downloader's subport.
    QStringList arguments(const LaunchOptions &options) const;
    // arguments() plus the key file's "--secKeyPath:" and "--sig:" (as the client writes them);
    // unchanged when options.keyScheme is 0.
    QStringList signedArguments(const LaunchOptions &options);
    // The system environment plus the channel token (unless `withToken` is false).
    QProcessEnvironment environment(bool withToken = true) const;
    // Starts `program` with `args` and that environment; null when it does not start.
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &args,
                                    bool withToken = true);

    void send(const Frames &frames);
    void sendCommand(qint64 contentId, int command);
    void sendCommand(qint64 contentId, int command, const std::string &data);

    std::vector<Message> messages() const;
    // The `occurrence`-th message with `code` (1-based, counting earlier ones), waiting up to
    // `limit` for it.
    std::optional<Message> waitForCode(int code, std::chrono::milliseconds limit,
                                       std::size_t occurrence = 1);
    // Waits until the codes received, in order, contain `codes` as a subsequence.
    bool waitForSequence(const std::vector<int> &codes, std::chrono::milliseconds limit);
    // Waits until a downloader subscribed with `topic` (its content id text).
    bool waitForSubscriber(const std::string &topic, std::chrono::milliseconds limit);

private:
    struct Sockets;
    void run();
    bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()> &ready);

    std::unique_ptr<Sockets> m_sockets;
    QByteArray m_token;
    int m_pubPort = 0;
    int m_subPort = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    std::vector<std::string> m_subscriptions;
    bool m_answerHeartbeats = true;
    std::mutex m_sendMutex;
};

} // namespace relayclient
