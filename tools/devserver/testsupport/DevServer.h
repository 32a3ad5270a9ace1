// Starts the local platform server for one test and steers it over its control channel.
//
// The server runs under /usr/bin/python3 with a fresh state folder and free ports. Control
// commands go to its standard input and are answered on its standard output, so a test never
// steers it through the code under test. The destructor closes the server's standard input and
// waits for it to exit.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class DevServer
{
public:
    // One request as the server received it.
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QList<QByteArray> headerLines; // "Name: value" as sent, in arrival order
        QByteArray body;               // kept up to 1 MiB
        qint64 bodySize = 0;
        QByteArray bodySha256; // hex, for bodies above 1 MiB
        QString local;         // the address the connection arrived on
        int localPort = 0;
        QString sni; // empty without a server name
        QString scheme;
        int replyStatus = 0; // 0 when the connection was reset or is still held
        QList<QPair<QByteArray, QByteArray>> replyHeaders;

        // The value of the first header of that name (any case), trimmed; empty when absent.
        QByteArray header(const QByteArray &name) const;
        QList<QByteArray> headerNames() const;
        QByteArray replyHeader(const QByteArray &name) const;
    };

    // A scripted reply: a status, headers and body, or the route's own answer (`route`); or a
    // connection reset; optionally held at a gate first. With `resetAfter` >= 0 the headers
    // announce the whole body, only its first `resetAfter` bytes are sent and the connection is
    // then reset: a transfer cut mid-body.
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool reset = false;
        QString hold;
        bool route = false;
        qint64 resetAfter = -1;
    };

    // A game's goods as a test gives them: the ownership reply's fields, and what the claims of
    // its free goods and free trial answer. An unset code leaves a claim to the goods (the free
    // gain of free goods succeeds once, then answers 4002; without free goods 5001, without a
    // trial 5003). Goods without a catalogue record get the id gameId * 100 + 51.
    struct Ownership
    {
        bool owned = false;
        bool isFree = false;
        bool hasFreeTrial = false;
        qint64 trialBegin = 0; // the free-trial window, seconds since the epoch
        qint64 trialEnd = 0;
        std::optional<int> freeGainCode;  // e.g. 200, 4002, 5001, 5002
        std::optional<int> freeTrialCode; // e.g. 200, 4002, 5003, 5004
        QString message;                  // the message of a refused claim
    };

    // Content written by the generator and served by the CDN role. Objects are named by their
    // path below the CDN folder ("31/3101/manifest.json"), versions by their text ("A").
    struct Content
    {
        QJsonObject table;  // the distribution service's table: contents → version → record
        QJsonObject report; // per content and version: objects, plain trees, changes
        QString dir;        // the folder the CDN serves
        QString base;       // what every object's address begins with

        // The table's record: downloadable_id, manifest_url, manifest_xxh, aes_key, app_id, ...
        QJsonObject record(int contentId, const QString &version) const;
        QString manifestObject(int contentId, const QString &version) const;
        QString headObject(int contentId, const QString &version, const QString &file) const;
        // The file's chunks; a chunk also served in gzip form follows with "_cptb".
        QStringList chunkObjects(int contentId, const QString &version, const QString &file) const;
        // The version's files and folders as they must appear in the game folder; with its
        // sub-downloadables' when `withDlcs`.
        QString tree(int contentId, const QString &version, bool withDlcs = false) const;
        // For a version generated with a base: the plain bytes that changed, and the chunks that
        // hold a changed block with their served sizes.
        qint64 changedBytes(int contentId, const QString &version) const;
        QMap<QString, qint64> changedChunks(int contentId, const QString &version) const;
        qint64 changedChunkBytes(int contentId, const QString &version) const;

    private:
        QJsonObject versionReport(int contentId, const QString &version) const;
    };

    // What to generate: a ready-made description by `name` (tools/devserver/descriptions) with
    // top-level `overrides`, or a whole `description`. Objects are addressed under `base` when
    // given (e.g. another server that serves `Content::dir`), else under this server's listener
    // of `scheme` ("http" or "https").
    struct ContentRequest
    {
        QString name;
        QJsonObject overrides;
        QJsonObject description;
        QString scheme = QStringLiteral("http");
        QString base;
    };

    // Requests and bytes served.
    struct Counter
    {
        qint64 requests = 0;
        qint64 bytes = 0;
    };
    struct CdnCounters
    {
        QMap<QString, Counter> objects;
        Counter manifests, heads, crossIndexes, chunks; // summed per kind
        QMap<QString, Counter> chunksById;              // a "_cptb" form counts for its chunk
    };

    // Replies of the distribution service for one content (every version): each field that is
    // set replaces the generated answer's.
    struct ServiceSwitches
    {
        std::optional<int> code; // the envelope's code, e.g. 1007, with no data
        bool omitDownloadableId = false;
        std::optional<QJsonObject> downloadConfig;
        std::optional<bool> diskVerifyOpen;
        std::optional<bool> useHelvo;
        QJsonObject more; // further keys of the "distribution.set" command
    };

    DevServer();
    ~DevServer();
    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Starts the server and reads its ready line; catalogue and generated files whose source is
    // "posthook" take the program stand-in's bytes, those of "ruvo-api" the emulator interface
    // library stand-in's, those of "zgbuspeer" the bus peer's. False, with an error text, when it does not
    // come up in time. The programs under test read the service hosts once per process, so every
    // server of one test process listens on the ports of the first one while no other holds them;
    // between two servers the process keeps those ports bound, so no other program gets them.
    bool start(const QStringList &extraArguments = {});
    QString errorString() const { return m_error; }
    // Starts the server with only these roles and writes the service settings (below): what the
    // tests of the HTTP layer need.
    bool startWithSettings(const QStringList &roles = {QStringLiteral("httpdns")});

    int httpsPort() const { return m_httpsPort; }
    int pinnedPort() const { return m_pinnedPort; }
    int httpPort() const { return m_httpPort; }
    QString caFile() const { return m_caFile; }
    // The public key file of the server's update packages (Base64 of the Ed25519 key).
    QString updateKeyFile() const { return m_updateKeyFile; }
    QString stateDir() const;

    // "https://<host>:<https port><pathAndQuery>", and the same for the other listeners.
    QString httpsUrl(const QString &pathAndQuery,
                     const QString &host = QStringLiteral("localhost")) const;
    QString pinnedUrl(const QString &pathAndQuery,
                      const QString &host = QStringLiteral("localhost")) const;
    QString httpUrl(const QString &pathAndQuery) const;

    // Points the test's programs at this server: the trusted CA file, the HTTP-DNS server lists
    // and the hosts of the server lists go into the settings store, and a copy of the platform's
    // data file whose environment hosts name this server goes into the user's config folder.
    // Call it before the data file is first read in the test's process.
    void writeServiceSettings() const;
    // Writes the account library's configuration file for this server to `path`: the shipped
    // "tolv/..." settings with every service host and the HTTP-DNS server naming this server's
    // HTTPS listener, and its CA as the trusted file.
    void writeTolvConfig(const QString &path) const;

    // Sends one control command and returns its answer. A failed or missing answer is reported
    // as a test failure and gives {"ok": false}.
    QJsonObject command(const QJsonObject &message);

    QList<Request> requests();
    // The recorded requests for one path (query ignored).
    QList<Request> requestsTo(const QByteArray &path);
    // Forgets the recorded requests and the queued scripts.
    void clear();
    // Queues `reply` for the next `count` requests of that method and path (query ignored),
    // optionally only for connections that arrived on `local`.
    void script(const QByteArray &method, const QByteArray &path, const Reply &reply, int count = 1,
                const QString &local = {});
    // The next `count` brief lists of the game library answer the catalogue's list `variant`
    // ("none", "one": game 42, "many": long names, 81 and the branch 207 among them) in place of
    // the player's library; clear() drops what is left.
    void scriptBriefList(const QString &variant, int count = 1);
    // Until the web API is reset (a new server), the game's goods ownership and claims answer
    // `ownership`.
    void scriptOwnership(int gameId, const Ownership &ownership);
    // The aria2rpc role: the recorded calls of `method` (null: all) as {method, params,
    // answered}; the next `count` calls of `method` get `reply`; what "aria2.tellStatus" answers
    // for `gid` ("*": every GID without its own), one entry per query, the last one repeated.
    QJsonArray aria2Calls(const char *method = nullptr);
    void scriptAria2(const char *method, const QJsonObject &reply, int count = 1);
    void aria2Status(const QString &gid, const QJsonArray &sequence);
    void release(const QString &gate);
    // Returns once `count` requests wait at the gate together (false after 30 s).
    bool waitHeld(const QString &gate, int count = 1);
    // The server's own decoding of a request-cipher text; empty with a test failure when the
    // text is not in the format.
    QByteArray decipher(const QByteArray &text);

    // Generates content, serves it on the CDN and gives its table to the distribution service.
    // Empty (with a test failure) when the generator fails.
    Content generateContent(const ContentRequest &request);
    Content generateContent(const QString &name, const QJsonObject &overrides = {});

    // Connections that the listener on `port` accepted since the server started.
    qint64 connectionsAccepted(int port);

    CdnCounters cdnCounters();
    Counter cdnCounter(const QString &object);
    // Forgets counters, per-object switches and the delay, and releases stalled replies.
    void resetCdn();
    // Every object's answer waits `seconds` before it is served (0: none).
    void delayCdn(double seconds);
    // Per-object switches for the next `times` requests of the object (-1: all of them).
    // A held request waits at `gate` until release(gate), then gets the object; waitHeld(gate)
    // returns once one waits. A gate stays open once released: use a new name for a new hold.
    void holdObject(const QString &object, const QString &gate, int times = 1);
    // One byte of the served body flipped (at `at`, modulo the size).
    void corruptObject(const QString &object, int times = 1, qint64 at = 0);
    // Status 200 with this JSON body in place of the object.
    void answerWithErrorBody(const QString &object, const QJsonObject &body, int times = 1);
    void failObject(const QString &object, int status, int times = 1);
    // The body cut after `at` bytes: the connection ends before the announced length.
    void truncateObject(const QString &object, qint64 at, int times = 1);

    // Plain files: the folder `dir` (its files at any depth) served as the objects
    // "files/<path>", which the switches and counters above take, at base + "/" + path over
    // HTTP and httpsBase + "/" + path over HTTPS, with byte ranges. Empty with a test failure
    // when `dir` is not a folder.
    struct PlainFiles
    {
        QString base;
        QString httpsBase;
    };
    PlainFiles servePlainFiles(const QString &dir);
    // Objects whose name begins with `prefix` ("files/49/") are served only at addresses that
    // carry "key1" (MD5 of the setting secret/cdnSignKey, the decoded path and "key2") and a
    // "key2" expiry still in the future; others get 403. resetCdn() lifts it.
    void requireSignedUrls(const QString &prefix);

    void setServiceSwitches(int contentId, const ServiceSwitches &switches);
    void resetServiceSwitches();

private:
    bool launch(const QStringList &extraArguments, int httpsPort, int pinnedPort, int httpPort);
    void writeEnvironmentHosts(const QString &host) const;
    void cdnFault(const QString &object, QJsonObject fault, int times);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    QString m_caFile;
    QString m_updateKeyFile;
    int m_httpsPort = 0;
    int m_pinnedPort = 0;
    int m_httpPort = 0;
    bool m_holdsProcessPorts = false;
};
