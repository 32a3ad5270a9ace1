// The fixture's content, counters and switches, seen from a client over HTTP.
#include "DevServer.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "base/Http.h"
#include "http.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

using fetchrelay::base::HttpGet;
using fetchrelay::base::HttpResponse;

namespace {

// The id the "update" description gives its content. The object look-ups and service queries below
// pass it, so it has to change together with that description.
constexpr int kContent = 31;

// Googletest builds a new fixture object for each TEST_F, so every such test has its own server,
// counters, switches and generated content. A switch left on at the end of one test can't reach
// the next.
class DevServerTest : public ::testing::Test
{
protected:
    // The order matters: the ports are known only once the server has started, and both the
    // settings and the content's addresses name them. A failed ASSERT in here also keeps the
    // test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        content = server.generateContent(QStringLiteral("update"), {{"size_scale", 64}});
        // An empty base means the generator failed. Stopping here spares the tests from asking for
        // addresses that consist of an object name alone.
        ASSERT_FALSE(content.base.isEmpty());
    }

    // Fails the test only when the transfer itself fails; a 403 or 503 is still a result the
    // caller can inspect. After a failure the caller gets a default response, so expressions such
    // as get(url).StatusCode stay valid. Tests that expect a broken transfer call HttpGet directly
    // instead.
    HttpResponse get(const QString &url)
    {
        auto result = HttpGet(url.toStdString(), false, 0);
        EXPECT_TRUE(result.ok());
        return result.ok() ? result.value() : HttpResponse{};
    }
    HttpResponse getObject(const QString &object) { return get(content.base + '/' + object); }
    // Reads the object straight from the folder the CDN serves, which gives the expected bytes
    // without going through HTTP.
    QByteArray onDisk(const QString &object)
    {
        QFile file(content.dir + '/' + object);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << object.toStdString();
        return file.readAll();
    }
    // Returns the whole envelope, so callers choose between "code" and "data". A body that isn't
    // JSON gives an empty object, and the caller's comparisons then fail on missing keys.
    QJsonObject service(const QString &version)
    {
        const HttpResponse reply
            = get(server.httpUrl(QStringLiteral("/app/v1/file_distribution_v2/manifest_url"
                                                "?app_content_id=%1&target_version=%2")
                                     .arg(kContent)
                                     .arg(version)));
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply.Body)).object();
    }

    DevServer server;
    DevServer::Content content;
};

TEST_F(DevServerTest, GeneratedVersionsAreServedWithTheirTreesAndChanges)
{
    const QString manifest = content.manifestObject(kContent, QStringLiteral("B"));
    EXPECT_EQ(content.record(kContent, QStringLiteral("B"))["manifest_url"].toString(),
              content.base + '/' + manifest);
    const HttpResponse reply = getObject(manifest);
    EXPECT_EQ(reply.StatusCode, 200);
    EXPECT_EQ(QByteArray::fromStdString(reply.Body), onDisk(manifest));

    const QDir tree(content.tree(kContent, QStringLiteral("B"), true));
    EXPECT_TRUE(tree.exists(QStringLiteral("dlc/pack.pak")));
    // "maps" is a folder in version A and a file in version B, so this content covers an update in
    // which a path changes its kind.
    EXPECT_TRUE(QFileInfo(tree.filePath(QStringLiteral("maps"))).isFile());
    EXPECT_TRUE(QFileInfo(content.tree(kContent, QStringLiteral("A")) + "/maps").isDir());

    const QMap<QString, qint64> changed = content.changedChunks(kContent, QStringLiteral("B"));
    EXPECT_FALSE(changed.isEmpty());
    qint64 served = 0;
    // The map holds the served size of each changed chunk. Their sum has to match the total the
    // fixture reports on its own.
    for (auto it = changed.begin(); it != changed.end(); ++it)
        served += it.value();
    EXPECT_EQ(served, content.changedChunkBytes(kContent, QStringLiteral("B")));
    EXPECT_GT(content.changedBytes(kContent, QStringLiteral("B")), 0);
    // Version A has no base to differ from, so it lists no changed chunks.
    EXPECT_TRUE(content.changedChunks(kContent, QStringLiteral("A")).isEmpty());
}

TEST_F(DevServerTest, CountersPerObjectKindAndChunkResetToZero)
{
    const QString version = QStringLiteral("B");
    const QString manifest = content.manifestObject(kContent, version);
    const QString head = content.headObject(kContent, version, QStringLiteral("data/new.bin"));
    // A gzip form is listed after its plain chunk, so first() is the plain one. It needs a
    // non-empty list, which "data/new.bin" has to provide.
    const QString chunk
        = content.chunkObjects(kContent, version, QStringLiteral("data/new.bin")).first();
    // The chunk is fetched twice on purpose: the counters must add up repeated requests, giving 2
    // requests and twice the file's size, and not count distinct objects.
    for (const QString &object : {manifest, head, chunk, chunk})
        EXPECT_EQ(getObject(object).StatusCode, 200) << object.toStdString();

    const DevServer::CdnCounters counters = server.cdnCounters();
    EXPECT_EQ(counters.manifests.requests, 1);
    EXPECT_EQ(counters.manifests.bytes, onDisk(manifest).size());
    EXPECT_EQ(counters.heads.requests, 1);
    EXPECT_EQ(counters.heads.bytes, onDisk(head).size());
    EXPECT_EQ(counters.crossIndexes.requests, 0);
    EXPECT_EQ(counters.chunks.requests, 2);
    // chunksById is keyed by the bare file name, while cdnCounter() takes the whole object path.
    // The two agree here because only one form of the chunk was fetched.
    const DevServer::Counter byId = counters.chunksById.value(QFileInfo(chunk).fileName());
    EXPECT_EQ(byId.requests, 2);
    EXPECT_EQ(byId.bytes, 2 * onDisk(chunk).size());
    EXPECT_EQ(server.cdnCounter(chunk).bytes, byId.bytes);

    server.resetCdn();
    // A reset removes the entries themselves; it doesn't leave them behind with zeros.
    EXPECT_TRUE(server.cdnCounters().objects.isEmpty());
}

TEST_F(DevServerTest, PerObjectSwitchesApplyToTheirRequestsOnly)
{
    const QString manifest = content.manifestObject(kContent, QStringLiteral("A"));
    const std::string whole = onDisk(manifest).toStdString();

    server.holdObject(manifest, QStringLiteral("manifest-held"));
    // The held request blocks until the gate is released, so it needs its own thread; on this one
    // it would never reach release().
    auto held = std::async(std::launch::async, [&] { return getObject(manifest); });
    ASSERT_TRUE(server.waitHeld(QStringLiteral("manifest-held")));
    // A timeout proves something only after waitHeld(): by then the request has arrived at the
    // server, so it is unfinished because it is held and not because it hasn't begun.
    EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    server.release(QStringLiteral("manifest-held"));
    EXPECT_EQ(held.get().Body, whole);

    // With the defaults, one byte at offset 0 is flipped for one request. The size stays the same,
    // and the second fetch below is whole again because the switch is used up.
    server.corruptObject(manifest);
    const std::string corrupted = getObject(manifest).Body;
    EXPECT_EQ(corrupted.size(), whole.size());
    EXPECT_NE(corrupted, whole);
    EXPECT_EQ(getObject(manifest).Body, whole);

    server.answerWithErrorBody(manifest, {{"code", 404}, {"msg", "not found"}});
    const HttpResponse error = getObject(manifest);
    // The error sits in the body while the status stays 200, so a client that looks at the status
    // alone would take it for the object.
    EXPECT_EQ(error.StatusCode, 200);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(error.Body)).object()["code"], 404);

    // Two requests fail and the third gets the object, which shows that the count is used up
    // request by request.
    server.failObject(manifest, 503, 2);
    EXPECT_EQ(getObject(manifest).StatusCode, 503);
    EXPECT_EQ(getObject(manifest).StatusCode, 503);
    EXPECT_EQ(getObject(manifest).Body, whole);
}

TEST_F(DevServerTest, PlainFilesTakeTheSwitchesAndSignedPrefixes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("49/data")));
    QFile file(folder.path() + QStringLiteral("/49/data/x.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(3000, 'z');
    file.write(bytes);
    // Closing writes out the buffered bytes, so the server finds all 3000 of them.
    file.close();

    const DevServer::PlainFiles plain = server.servePlainFiles(folder.path());
    EXPECT_TRUE(plain.httpsBase.startsWith(QStringLiteral("https://localhost:")));
    const QString url = plain.base + QStringLiteral("/49/data/x.bin");
    EXPECT_EQ(get(url).Body, bytes.toStdString());

    // The switches name the object with "files/" in front, while its address has the plain base
    // there. The reply announces 3000 bytes and ends after 100.
    server.truncateObject(QStringLiteral("files/49/data/x.bin"), 100);
    EXPECT_FALSE(HttpGet(url.toStdString(), false, 0).ok()) << "a short body is an error";
    // One request for the whole file and one for the cut one. The count also shows that HttpGet
    // didn't repeat the failed transfer, which would have made it 3.
    EXPECT_EQ(server.cdnCounter(QStringLiteral("files/49/data/x.bin")).requests, 2);

    server.requireSignedUrls(QStringLiteral("files/49/"));
    // The address carries neither "key1" nor "key2", so the same request that succeeded before is
    // now refused.
    EXPECT_EQ(get(url).StatusCode, 403);
    server.resetCdn();
    EXPECT_EQ(get(url).StatusCode, 200);
}

TEST_F(DevServerTest, ServiceSwitchesShapeTheDistributionReply)
{
    DevServer::ServiceSwitches code;
    code.code = 1007;
    server.setServiceSwitches(kContent, code);
    EXPECT_EQ(service(QStringLiteral("A"))["code"], 1007);

    // A fresh struct leaves the code unset. The fields expected below can arrive only if this call
    // also ends the 1007 answer set above.
    DevServer::ServiceSwitches switches;
    switches.omitDownloadableId = true;
    switches.downloadConfig = QJsonObject{{"http_dns_open", "1"}};
    switches.diskVerifyOpen = true;
    switches.useHelvo = true;
    server.setServiceSwitches(kContent, switches);
    const QJsonObject data = service(QStringLiteral("B"))["data"].toObject();
    // A missing key alone would also fit an empty reply; the flags checked below show that the
    // data did arrive.
    EXPECT_FALSE(data.contains("downloadable_id"));
    EXPECT_EQ(data["download_config"].toObject(), (QJsonObject{{"http_dns_open", "1"}}));
    EXPECT_TRUE(data["disk_verify_open"].toBool());
    EXPECT_TRUE(data["use_helvo"].toBool());
    // A field without a switch keeps its generated value.
    EXPECT_EQ(data["manifest_url"], content.record(kContent, QStringLiteral("B"))["manifest_url"]);

    server.resetServiceSwitches();
    const QJsonObject plain = service(QStringLiteral("B"))["data"].toObject();
    EXPECT_EQ(plain["downloadable_id"], 3102);
    EXPECT_FALSE(plain["use_helvo"].toBool());
}

// The web API's scripts for the game pages: a named brief list in place of the library, a
// game's goods, and the route's own answer cut mid-body.
TEST_F(DevServerTest, BriefListsGoodsAndCutAnswersAreScripted)
{
    ASSERT_TRUE(HTTP::globalInit());
    // Hides the fixture's get() within this test: it takes a path, goes to the HTTPS listener
    // through the HTTP class and returns whether the transfer succeeded, so a failure can be
    // expected. The body is cleared first because callers may reuse the string.
    const auto get = [&](const QString &path, std::string &body) {
        body.clear();
        return HTTP().get(server.httpsUrl(path).toStdString(), {}, body);
    };
    const QString briefList = QStringLiteral("/app/v1/game_library/app/brief_list?force=0");
    const auto briefIds = [&] {
        std::string body;
        EXPECT_TRUE(get(briefList, body));
        QList<int> ids;
        const QJsonArray briefs = QJsonDocument::fromJson(QByteArray::fromStdString(body))
                                      .object()
                                      .value(QStringLiteral("data"))
                                      .toArray();
        for (const QJsonValue &brief : briefs)
            ids.append(brief.toObject().value(QStringLiteral("app_id")).toInt());
        return ids;
    };
    // Taken before anything is scripted, as the list to expect once the scripts are used up.
    const QList<int> library = briefIds();
    // Scripts queue up and each serves one request, so the three calls below get the empty list,
    // then game 42, then the library.
    server.scriptBriefList(QStringLiteral("none"));
    server.scriptBriefList(QStringLiteral("one"));
    EXPECT_EQ(briefIds(), QList<int>{});
    EXPECT_EQ(briefIds(), QList<int>{42});
    EXPECT_EQ(briefIds(), library);

    // Every field reaches the server under a name it takes: a misnamed one fails the command.
    DevServer::Ownership ownership;
    ownership.owned = true;
    ownership.isFree = true;
    ownership.hasFreeTrial = true;
    ownership.trialBegin = 100;
    ownership.trialEnd = 200;
    ownership.freeGainCode = 5002;
    ownership.freeTrialCode = 5004;
    ownership.message = QStringLiteral("Not for you");
    server.scriptOwnership(42, ownership);

    const QString clip = QStringLiteral("/static/clips/intro.mp4");
    std::string whole;
    ASSERT_TRUE(get(clip, whole));
    DevServer::Reply cut;
    cut.route = true;
    cut.resetAfter = 1000;
    // If the client doesn't retry, the second scripted reply stays in the queue until clear()
    // below.
    server.script("GET", clip.toLatin1(), cut, 2); // the HTTP layer may try once more
    std::string part;
    EXPECT_FALSE(get(clip, part)) << "a body shorter than announced fails the transfer";
    // An upper bound only, since a connection reset can discard bytes that were sent but not yet
    // read.
    EXPECT_LE(part.size(), 1000u);
    const auto requests = server.requestsTo(clip.toLatin1());
    // The complete download made earlier counts as well, so one cut attempt is enough to reach 2.
    ASSERT_GE(requests.size(), 2) << "every video request is counted";
    // The cut comes after the headers, so the status sent is recorded; 0 would mean a reset
    // without a reply.
    for (const auto &request : requests)
        EXPECT_EQ(request.replyStatus, 200);
    // Has to come before the last download, which would otherwise be cut by a scripted reply that
    // is still queued.
    server.clear();
    std::string again;
    ASSERT_TRUE(get(clip, again));
    EXPECT_EQ(again, whole);
}

TEST_F(DevServerTest, TheServiceSettingsNameThisServerForEveryServiceHost)
{
    const QString self = QStringLiteral("127.0.0.1:%1").arg(server.httpsPort());
    for (const char *key : {"service/httpdns/mainlandUpdateHost",
                            "service/httpdns/overseaUpdateHost", "service/varsk/accountHost"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ServiceSettings::text(QString::fromLatin1(key)), self);
    }
    // The title pages' and the name-service look-up's addresses too, each with its own path.
    for (const auto &[key, path] :
         {std::pair{"service/k204/updateBaseUrl", "/k204"},
          std::pair{"service/k204/innerListBaseUrl", "/k204inner"},
          std::pair{"service/k204/innerPatchBaseUrl", "/k204inner"},
          std::pair{"service/k204/packageBaseUrl", "/k204/packages"},
          std::pair{"service/k204/reportEndpoint", "/k204/report"},
          std::pair{"service/nsTool/url", "/jsonify/"}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ServiceSettings::text(QString::fromLatin1(key)),
                  QStringLiteral("https://%1%2").arg(self, QString::fromLatin1(path)));
    }
}

} // namespace

// The programs under test read the service hosts once per process: a later server of the same
// process listens where the first one did, unless that one still runs. Between the two, no other
// program may take those ports.
TEST(DevServerPorts, ALaterServerOfTheProcessTakesTheFirstOnesPorts)
{
    // Keeps the ports in a fixed order, so comparing two lists also checks that each listener got
    // its own former port.
    const auto portsOf = [](const DevServer &server) {
        return std::vector<int>{server.httpsPort(), server.pinnedPort(), server.httpPort()};
    };
    std::vector<int> first;
    {
        DevServer server;
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        first = portsOf(server);
        // Started while the first server still holds its ports, so it has to come up on others.
        // Both servers are gone at the end of this block, which the bind check below relies on.
        DevServer meanwhile;
        ASSERT_TRUE(meanwhile.start()) << meanwhile.errorString().toStdString();
        EXPECT_NE(meanwhile.httpsPort(), server.httpsPort());
        EXPECT_NE(meanwhile.httpPort(), server.httpPort());
    }
    for (const int port : first) {
        QTcpSocket other;
        // DontShareAddress asks for the port exclusively, so the bind fails if another socket
        // holds it, even one that isn't listening. No server runs at this point, so it is the test
        // process that holds the ports.
        EXPECT_FALSE(other.bind(QHostAddress::LocalHost, static_cast<quint16>(port),
                                QAbstractSocket::DontShareAddress))
            << "port " << port << " was free for another program";
    }
    DevServer later;
    ASSERT_TRUE(later.start()) << later.errorString().toStdString();
    EXPECT_EQ(portsOf(later), first);
    const auto reply = HttpGet(
        later.httpUrl(QStringLiteral("/app/v1/file_distribution_v2/manifest_url")).toStdString(),
        false, 0);
    ASSERT_TRUE(reply.ok()) << "the later server answers on those ports";
    // The request carries no parameters, so its status isn't the point; any HTTP status shows that
    // the server answers.
    EXPECT_NE(reply.value().StatusCode, 0);
}
