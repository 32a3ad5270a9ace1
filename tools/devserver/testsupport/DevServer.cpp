#include "DevServer.h"

#include "Locations.h"
#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kAnswerTimeoutMs = 30000;

QByteArray fromBase64(const QJsonValue &value)
{
    return QByteArray::fromBase64(value.toString().toLatin1());
}

// The ports of the first server of this process, and whether a server listens on them now.
struct ProcessPorts
{
    ProcessPorts() = default;
    ProcessPorts(const ProcessPorts &) = delete;
    ProcessPorts &operator=(const ProcessPorts &) = delete;
    ~ProcessPorts()
    {
        for (const int socket : bound)
            ::close(socket);
    }

    int https = 0;
    int pinned = 0;
    int http = 0;
    bool held = false;
    // Sockets bound to those ports, without listening, once the first server has stopped.
    std::vector<int> bound;
};

// Binds a socket to address:port without listening. Servers that listen there later share the
// address; an automatic choice of port by any other program skips it.
int bindWithoutListening(const char *address, int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    const int on = 1;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    if (::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::inet_pton(AF_INET, address, &where.sin_addr) != 1
        || ::bind(socket, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Keeps the ports of the process's first server bound while no server listens there, so that
// no other program on the machine is given them before a later server of this process starts.
// A port that cannot be bound stays unheld: a later server then falls back to new ports.
void keepPortsBound(ProcessPorts &ports)
{
    if (!ports.bound.empty())
        return;
    const std::pair<const char *, int> places[] = {
        {"127.0.0.1", ports.https},  {"127.0.0.2", ports.https}, {"127.0.0.1", ports.pinned},
        {"127.0.0.2", ports.pinned}, {"127.0.0.1", ports.http},
    };
    for (const auto &[address, port] : places) {
        const int socket = bindWithoutListening(address, port);
        if (socket >= 0)
            ports.bound.push_back(socket);
    }
}

ProcessPorts &processPorts()
{
    static ProcessPorts ports;
    return ports;
}

} // namespace

QByteArray DevServer::Request::header(const QByteArray &name) const
{
    for (const QByteArray &line : headerLines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QList<QByteArray> DevServer::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const QByteArray &line : headerLines)
        names.append(line.left(line.indexOf(':')));
    return names;
}

QByteArray DevServer::Request::replyHeader(const QByteArray &name) const
{
    for (const auto &header : replyHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

DevServer::DevServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

DevServer::~DevServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kAnswerTimeoutMs)) {
            ADD_FAILURE() << "the devserver did not exit at the end of its input";
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    if (m_holdsProcessPorts) {
        processPorts().held = false;
        keepPortsBound(processPorts());
    }
}

QString DevServer::stateDir() const
{
    return m_dir.filePath(QStringLiteral("state"));
}

bool DevServer::start(const QStringList &extraArguments)
{
    ProcessPorts &ports = processPorts();
    const bool reuse = ports.https != 0 && !ports.held;
    if (!(reuse && launch(extraArguments, ports.https, ports.pinned, ports.http))
        && !launch(extraArguments, 0, 0, 0))
        return false;
    if (ports.https == 0) {
        ports.https = m_httpsPort;
        ports.pinned = m_pinnedPort;
        ports.http = m_httpPort;
    }
    m_holdsProcessPorts = !ports.held && m_httpsPort == ports.https;
    ports.held = ports.held || m_holdsProcessPorts;
    return true;
}

bool DevServer::launch(const QStringList &extraArguments, int httpsPort, int pinnedPort,
                       int httpPort)
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    QStringList arguments{QStringLiteral(ZG_DEVSERVER_SCRIPT),
                          QStringLiteral("--settings"),
                          ServiceSettings::dataFilePath(),
                          QStringLiteral("--state-dir"),
                          stateDir(),
                          QStringLiteral("--https-port"),
                          QString::number(httpsPort),
                          QStringLiteral("--pinned-port"),
                          QString::number(pinnedPort),
                          QStringLiteral("--http-port"),
                          QString::number(httpPort),
                          QStringLiteral("--source"),
                          QStringLiteral("posthook=" ZG_POSTHOOK),
                          QStringLiteral("--source"),
                          QStringLiteral("ruvo-api=" ZG_RUVO_API),
                          QStringLiteral("--source"),
                          QStringLiteral("zgbuspeer=" ZG_BUSPEER),
                          QStringLiteral("--clip-cache"),
                          QStringLiteral(ZG_DEVSERVER_CLIP_CACHE)};
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments + extraArguments);
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("cannot start the devserver: ") + m_process.errorString();
        return false;
    }
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kAnswerTimeoutMs)) {
            m_error = QStringLiteral("the devserver printed no ready line");
            return false;
        }
    }
    const QJsonObject ready = QJsonDocument::fromJson(m_process.readLine()).object();
    const QJsonObject ports = ready.value(QStringLiteral("ports")).toObject();
    m_httpsPort = ports.value(QStringLiteral("https")).toInt();
    m_pinnedPort = ports.value(QStringLiteral("pinned")).toInt();
    m_httpPort = ports.value(QStringLiteral("http")).toInt();
    m_caFile = ready.value(QStringLiteral("ca")).toString();
    m_updateKeyFile = ready.value(QStringLiteral("updateKey")).toString();
    if (!ready.value(QStringLiteral("ready")).toBool() || m_httpsPort == 0) {
        m_error = QStringLiteral("unexpected ready line");
        return false;
    }
    return true;
}

bool DevServer::startWithSettings(const QStringList &roles)
{
    if (!start({QStringLiteral("--roles"), roles.join(QLatin1Char(','))}))
        return false;
    writeServiceSettings();
    return true;
}

QString DevServer::httpsUrl(const QString &pathAndQuery, const QString &host) const
{
    return QStringLiteral("https://%1:%2%3").arg(host).arg(m_httpsPort).arg(pathAndQuery);
}

QString DevServer::pinnedUrl(const QString &pathAndQuery, const QString &host) const
{
    return QStringLiteral("https://%1:%2%3").arg(host).arg(m_pinnedPort).arg(pathAndQuery);
}

QString DevServer::httpUrl(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_httpPort).arg(pathAndQuery);
}

void DevServer::writeServiceSettings() const
{
    const QString self = QStringLiteral("127.0.0.1:%1").arg(m_httpsPort);
    writeEnvironmentHosts(self);
    ServiceSettings::setValue(QStringLiteral("service/caFile"), m_caFile);
    ServiceSettings::setValue(QStringLiteral("update/packagePublicKeyFile"), m_updateKeyFile);
    ServiceSettings::setValue(QStringLiteral("service/httpdns/mainland"), QStringList{self});
    ServiceSettings::setValue(QStringLiteral("service/httpdns/oversea"), QStringList{self});
    ServiceSettings::setValue(QStringLiteral("service/httpdns/mainlandUpdateHost"), self);
    ServiceSettings::setValue(QStringLiteral("service/httpdns/overseaUpdateHost"), self);
    ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"), self);
    // The K204 title pages' addresses and the name-service look-up's, their paths kept.
    for (const char *key : {"service/k204/updateBaseUrl", "service/k204/innerListBaseUrl",
                            "service/k204/innerPatchBaseUrl", "service/k204/packageBaseUrl",
                            "service/k204/reportEndpoint", "service/nsTool/url"}) {
        QUrl address(ServiceSettings::text(QString::fromLatin1(key)));
        address.setPort(m_httpsPort);
        ServiceSettings::setValue(QString::fromLatin1(key), address.toString());
    }
}

QJsonArray DevServer::aria2Calls(const char *method)
{
    QJsonObject query{{"cmd", "aria2rpc.calls"}};
    if (method)
        query.insert("method", method);
    return command(query).value("calls").toArray();
}

void DevServer::scriptAria2(const char *method, const QJsonObject &reply, int count)
{
    command({{"cmd", "aria2rpc.script"}, {"method", method}, {"reply", reply}, {"count", count}});
}

void DevServer::aria2Status(const QString &gid, const QJsonArray &sequence)
{
    command({{"cmd", "aria2rpc.status"}, {"gid", gid}, {"sequence", sequence}});
}

void DevServer::writeTolvConfig(const QString &path) const
{
    QFile shipped(ServiceSettings::dataFilePath());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const QJsonObject settings = QJsonDocument::fromJson(shipped.readAll())
                                     .object()
                                     .value(QStringLiteral("settings"))
                                     .toObject();
    const QString self = QStringLiteral("https://127.0.0.1:%1").arg(m_httpsPort);
    QJsonObject config;
    for (const QString &key : settings.keys()) {
        if (key.startsWith(QLatin1String("tolv/")))
            config.insert(key, settings.value(key));
    }
    // The hosts point at this server; a path of the shipped setting stays, as the role serves
    // its bases there.
    for (const QString &key : config.keys()) {
        if (key.startsWith(QLatin1String("tolv/host/"))) {
            const QString path = QUrl(config.value(key).toString()).path();
            config.insert(key, self + path);
        }
    }
    config.insert(QStringLiteral("tolv/httpdns/server"), self + QStringLiteral("/hdserver"));
    config.insert(QStringLiteral("tolv/caFile"), m_caFile);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(QJsonDocument(config).toJson());
}

void DevServer::writeEnvironmentHosts(const QString &host) const
{
    static const QRegularExpression hostShape(
        QStringLiteral("^(localhost|[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+)(:[0-9]+)?$"));
    QFile shipped(ServiceSettings::dataFilePath());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    QJsonObject data = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonObject environments = data.value(QStringLiteral("environments")).toObject();
    for (const QString &role : environments.keys()) {
        QJsonObject hosts = environments.value(role).toObject();
        for (const QString &environment : hosts.keys()) {
            if (hostShape.match(hosts.value(environment).toString()).hasMatch())
                hosts.insert(environment, host);
        }
        environments.insert(role, hosts);
    }
    data.insert(QStringLiteral("environments"), environments);
    ASSERT_TRUE(QDir().mkpath(platform::userConfigRoot()));
    QFile copy(platform::userConfigRoot() + QStringLiteral("/environments.json"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(QJsonDocument(data).toJson());
}

QJsonObject DevServer::command(const QJsonObject &message)
{
    m_process.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kAnswerTimeoutMs)) {
            ADD_FAILURE() << "the devserver did not answer "
                          << QJsonDocument(message).toJson().toStdString();
            return {{QStringLiteral("ok"), false}};
        }
    }
    const QJsonObject answer = QJsonDocument::fromJson(m_process.readLine()).object();
    if (!answer.value(QStringLiteral("ok")).toBool())
        ADD_FAILURE() << "devserver command failed: "
                      << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

QList<DevServer::Request> DevServer::requests()
{
    QList<Request> result;
    const QJsonArray records = command({{QStringLiteral("cmd"), QStringLiteral("requests")}})
                                   .value(QStringLiteral("requests"))
                                   .toArray();
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        Request request;
        request.method = record.value(QStringLiteral("method")).toString().toLatin1();
        request.path = record.value(QStringLiteral("path")).toString().toUtf8();
        request.query = record.value(QStringLiteral("query")).toString().toUtf8();
        for (const QJsonValue &line : record.value(QStringLiteral("headers")).toArray())
            request.headerLines.append(line.toString().toLatin1());
        request.body = fromBase64(record.value(QStringLiteral("body")));
        request.bodySize = record.value(QStringLiteral("bodySize")).toVariant().toLongLong();
        request.bodySha256 = record.value(QStringLiteral("bodySha256")).toString().toLatin1();
        request.local = record.value(QStringLiteral("local")).toString();
        request.localPort = record.value(QStringLiteral("localPort")).toInt();
        request.sni = record.value(QStringLiteral("sni")).toString();
        request.scheme = record.value(QStringLiteral("scheme")).toString();
        request.replyStatus = record.value(QStringLiteral("replyStatus")).toInt();
        for (const QJsonValue &header : record.value(QStringLiteral("replyHeaders")).toArray()) {
            const QJsonArray pair = header.toArray();
            request.replyHeaders.append(
                {pair.at(0).toString().toLatin1(), pair.at(1).toString().toLatin1()});
        }
        result.append(request);
    }
    return result;
}

QList<DevServer::Request> DevServer::requestsTo(const QByteArray &path)
{
    QList<Request> matching;
    for (const Request &request : requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void DevServer::clear()
{
    command({{QStringLiteral("cmd"), QStringLiteral("clear")}});
}

void DevServer::script(const QByteArray &method, const QByteArray &path, const Reply &reply,
                       int count, const QString &local)
{
    QJsonObject scripted;
    if (reply.reset) {
        scripted.insert(QStringLiteral("reset"), true);
    } else if (reply.route) {
        scripted.insert(QStringLiteral("route"), true);
    } else {
        QJsonArray headers;
        for (const auto &header : reply.headers)
            headers.append(
                QJsonArray{QString::fromLatin1(header.first), QString::fromLatin1(header.second)});
        scripted.insert(QStringLiteral("status"), reply.status);
        scripted.insert(QStringLiteral("headers"), headers);
        scripted.insert(QStringLiteral("bodyBase64"), QString::fromLatin1(reply.body.toBase64()));
    }
    if (!reply.hold.isEmpty())
        scripted.insert(QStringLiteral("hold"), reply.hold);
    if (reply.resetAfter >= 0)
        scripted.insert(QStringLiteral("resetAfter"), reply.resetAfter);
    QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("script")},
                        {QStringLiteral("method"), QString::fromLatin1(method)},
                        {QStringLiteral("path"), QString::fromUtf8(path)},
                        {QStringLiteral("count"), count},
                        {QStringLiteral("reply"), scripted}};
    if (!local.isEmpty())
        message.insert(QStringLiteral("local"), local);
    command(message);
}

void DevServer::scriptBriefList(const QString &variant, int count)
{
    command({{QStringLiteral("cmd"), QStringLiteral("webapi.brief_list")},
             {QStringLiteral("variant"), variant},
             {QStringLiteral("count"), count}});
}

void DevServer::scriptOwnership(int gameId, const Ownership &ownership)
{
    QJsonObject message{
        {QStringLiteral("cmd"), QStringLiteral("webapi.goods")},
        {QStringLiteral("app_id"), gameId},
        {QStringLiteral("is_owned"), ownership.owned},
        {QStringLiteral("is_free"), ownership.isFree ? 1 : 0},
        {QStringLiteral("has_free_trial"), ownership.hasFreeTrial ? 1 : 0},
        {QStringLiteral("free_trial"),
         QJsonObject{{QStringLiteral("begin_time"), ownership.trialBegin},
                     {QStringLiteral("end_time"), ownership.trialEnd}}}};
    if (ownership.freeGainCode)
        message.insert(QStringLiteral("gain_code"), *ownership.freeGainCode);
    if (ownership.freeTrialCode)
        message.insert(QStringLiteral("trial_code"), *ownership.freeTrialCode);
    if (!ownership.message.isEmpty())
        message.insert(QStringLiteral("msg"), ownership.message);
    command(message);
}

void DevServer::release(const QString &gate)
{
    command({{QStringLiteral("cmd"), QStringLiteral("release")}, {QStringLiteral("gate"), gate}});
}

bool DevServer::waitHeld(const QString &gate, int count)
{
    return command({{QStringLiteral("cmd"), QStringLiteral("wait_held")},
                    {QStringLiteral("gate"), gate},
                    {QStringLiteral("count"), count}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QByteArray DevServer::decipher(const QByteArray &text)
{
    return fromBase64(
        command({{QStringLiteral("cmd"), QStringLiteral("decipher")},
                 {QStringLiteral("textBase64"), QString::fromLatin1(text.toBase64())}})
            .value(QStringLiteral("plainBase64")));
}

namespace {

DevServer::Counter counterOf(const QJsonValue &value)
{
    const QJsonObject counter = value.toObject();
    return {counter.value(QStringLiteral("requests")).toVariant().toLongLong(),
            counter.value(QStringLiteral("bytes")).toVariant().toLongLong()};
}

QMap<QString, DevServer::Counter> countersOf(const QJsonValue &value)
{
    QMap<QString, DevServer::Counter> counters;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        counters.insert(it.key(), counterOf(it.value()));
    return counters;
}

} // namespace

QJsonObject DevServer::Content::record(int contentId, const QString &version) const
{
    return table.value(QStringLiteral("contents"))
        .toObject()
        .value(QString::number(contentId))
        .toObject()
        .value(version)
        .toObject();
}

QJsonObject DevServer::Content::versionReport(int contentId, const QString &version) const
{
    return report.value(QString::number(contentId)).toObject().value(version).toObject();
}

QString DevServer::Content::manifestObject(int contentId, const QString &version) const
{
    return versionReport(contentId, version)
        .value(QStringLiteral("objects"))
        .toObject()
        .value(QStringLiteral("manifest"))
        .toString();
}

QString DevServer::Content::headObject(int contentId, const QString &version,
                                       const QString &file) const
{
    return versionReport(contentId, version)
        .value(QStringLiteral("objects"))
        .toObject()
        .value(QStringLiteral("heads"))
        .toObject()
        .value(file)
        .toString();
}

QStringList DevServer::Content::chunkObjects(int contentId, const QString &version,
                                             const QString &file) const
{
    QStringList objects;
    for (const QJsonValue &object : versionReport(contentId, version)
                                        .value(QStringLiteral("objects"))
                                        .toObject()
                                        .value(QStringLiteral("chunks"))
                                        .toObject()
                                        .value(file)
                                        .toArray())
        objects.append(object.toString());
    return objects;
}

QString DevServer::Content::tree(int contentId, const QString &version, bool withDlcs) const
{
    return versionReport(contentId, version)
        .value(withDlcs ? QStringLiteral("tree_with_dlcs") : QStringLiteral("tree"))
        .toString();
}

qint64 DevServer::Content::changedBytes(int contentId, const QString &version) const
{
    return versionReport(contentId, version)
        .value(QStringLiteral("changed_bytes"))
        .toVariant()
        .toLongLong();
}

QMap<QString, qint64> DevServer::Content::changedChunks(int contentId, const QString &version) const
{
    QMap<QString, qint64> chunks;
    const QJsonObject changed
        = versionReport(contentId, version).value(QStringLiteral("changed_chunks")).toObject();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        chunks.insert(it.key(), it.value().toVariant().toLongLong());
    return chunks;
}

qint64 DevServer::Content::changedChunkBytes(int contentId, const QString &version) const
{
    return versionReport(contentId, version)
        .value(QStringLiteral("changed_chunk_bytes"))
        .toVariant()
        .toLongLong();
}

DevServer::Content DevServer::generateContent(const ContentRequest &request)
{
    QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("content.generate")},
                        {QStringLiteral("scheme"), request.scheme}};
    if (!request.description.isEmpty())
        message.insert(QStringLiteral("description"), request.description);
    else
        message.insert(QStringLiteral("name"), request.name);
    if (!request.overrides.isEmpty())
        message.insert(QStringLiteral("overrides"), request.overrides);
    if (!request.base.isEmpty())
        message.insert(QStringLiteral("base"), request.base);
    const QJsonObject answer = command(message);
    return {answer.value(QStringLiteral("table")).toObject(),
            answer.value(QStringLiteral("report")).toObject(),
            answer.value(QStringLiteral("dir")).toString(),
            answer.value(QStringLiteral("base")).toString()};
}

DevServer::Content DevServer::generateContent(const QString &name, const QJsonObject &overrides)
{
    ContentRequest request;
    request.name = name;
    request.overrides = overrides;
    return generateContent(request);
}

DevServer::CdnCounters DevServer::cdnCounters()
{
    const QJsonObject answer = command({{QStringLiteral("cmd"), QStringLiteral("cdn.counters")}});
    const QJsonObject kinds = answer.value(QStringLiteral("kinds")).toObject();
    CdnCounters counters;
    counters.objects = countersOf(answer.value(QStringLiteral("counters")));
    counters.manifests = counterOf(kinds.value(QStringLiteral("manifest")));
    counters.heads = counterOf(kinds.value(QStringLiteral("head")));
    counters.crossIndexes = counterOf(kinds.value(QStringLiteral("cross")));
    counters.chunks = counterOf(kinds.value(QStringLiteral("chunk")));
    counters.chunksById = countersOf(answer.value(QStringLiteral("chunks")));
    return counters;
}

DevServer::Counter DevServer::cdnCounter(const QString &object)
{
    return counterOf(command({{QStringLiteral("cmd"), QStringLiteral("cdn.counters")},
                              {QStringLiteral("object"), object}}));
}

qint64 DevServer::connectionsAccepted(int port)
{
    const QJsonObject answer = command({{QStringLiteral("cmd"), QStringLiteral("connections")}});
    return answer.value(QStringLiteral("connections"))
        .toObject()
        .value(QString::number(port))
        .toVariant()
        .toLongLong();
}

void DevServer::resetCdn()
{
    command({{QStringLiteral("cmd"), QStringLiteral("cdn.reset")}});
}

void DevServer::delayCdn(double seconds)
{
    command({{QStringLiteral("cmd"), QStringLiteral("cdn.delay")},
             {QStringLiteral("seconds"), seconds}});
}

void DevServer::cdnFault(const QString &object, QJsonObject fault, int times)
{
    fault.insert(QStringLiteral("cmd"), QStringLiteral("cdn.fault"));
    fault.insert(QStringLiteral("object"), object);
    fault.insert(QStringLiteral("times"), times);
    command(fault);
}

void DevServer::holdObject(const QString &object, const QString &gate, int times)
{
    cdnFault(object, {{QStringLiteral("hold"), gate}}, times);
}

void DevServer::corruptObject(const QString &object, int times, qint64 at)
{
    cdnFault(object, {{QStringLiteral("alter_at"), at}}, times);
}

void DevServer::answerWithErrorBody(const QString &object, const QJsonObject &body, int times)
{
    cdnFault(object, {{QStringLiteral("error_body"), body}}, times);
}

void DevServer::failObject(const QString &object, int status, int times)
{
    cdnFault(object, {{QStringLiteral("status"), status}}, times);
}

void DevServer::truncateObject(const QString &object, qint64 at, int times)
{
    cdnFault(object, {{QStringLiteral("truncate_at"), at}}, times);
}

DevServer::PlainFiles DevServer::servePlainFiles(const QString &dir)
{
    const QJsonObject answer = command(
        {{QStringLiteral("cmd"), QStringLiteral("cdn.files")}, {QStringLiteral("dir"), dir}});
    return {answer.value(QStringLiteral("base")).toString(),
            answer.value(QStringLiteral("httpsBase")).toString()};
}

void DevServer::requireSignedUrls(const QString &prefix)
{
    command({{QStringLiteral("cmd"), QStringLiteral("cdn.signed")},
             {QStringLiteral("prefix"), prefix}});
}

void DevServer::setServiceSwitches(int contentId, const ServiceSwitches &switches)
{
    QJsonObject message = switches.more;
    message.insert(QStringLiteral("cmd"), QStringLiteral("distribution.set"));
    message.insert(QStringLiteral("content_id"), contentId);
    if (switches.code)
        message.insert(QStringLiteral("code"), *switches.code);
    if (switches.omitDownloadableId)
        message.insert(QStringLiteral("omit_id"), true);
    if (switches.downloadConfig)
        message.insert(QStringLiteral("download_config"), *switches.downloadConfig);
    if (switches.diskVerifyOpen)
        message.insert(QStringLiteral("disk_verify_open"), *switches.diskVerifyOpen);
    if (switches.useHelvo)
        message.insert(QStringLiteral("use_helvo"), *switches.useHelvo);
    command(message);
}

void DevServer::resetServiceSwitches()
{
    command({{QStringLiteral("cmd"), QStringLiteral("distribution.reset")}});
}
