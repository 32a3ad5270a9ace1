// The aria2 engine driving the real aria2c against the local server's plain files, over HTTP and
// over HTTPS with the server's own CA.
#include "AriaDownloader.h"
#include "DevServer.h"
#include "Locations.h"
#include "ProgramFolder.h"
#include "ServiceSettings.h"
#include "XmlRpcClient.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kJobWaitMs = 90000;

// A loopback port nobody listened on a moment ago, as the owners' port manager hands out.
int freePort()
{
    // Port 0 lets the system choose. The probe closes on return, so the port is free but not
    // reserved, and another program can still take it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs each test with a link to the installed aria2c, a local server and a sandbox folder. Engines
// are locals of the test bodies, so they are gone before the server member is destroyed.
class AriaRealTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        // QSignalSpy can only record arguments whose type the meta-object system knows, so the
        // error code type is registered before a test makes a spy.
        qRegisterMetaType<ErrorCode::code>();
        const QString aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
        // Without an installed aria2c the tests fail here instead of being skipped, and the fatal
        // assertion in SetUp keeps the test body from running.
        ASSERT_FALSE(aria2c.isEmpty());
        QDir().mkpath(programs());
        ASSERT_TRUE(QFile::link(aria2c, programs() + QStringLiteral("/aria2c")));
        ProgramFolder::setForTests(programs());
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("cdn")}))
            << server.errorString().toStdString();
        QDir().mkpath(path(QStringLiteral("served")));
        served = server.servePlainFiles(path(QStringLiteral("served")));
    }
    // The program folder is set for the whole process, so the sandbox path must not stay behind
    // for the next test.
    void TearDown() override { ProgramFolder::setForTests(QString()); }

    QString programs() const { return path(QStringLiteral("programs")); }

    // A served file of `size` bytes (a pattern that differs per file) and its task.
    AriaFileTask serve(const QString &relative, qint64 size, bool https = false)
    {
        // The bytes can start uninitialized because the loop below writes each one: byte i is the
        // low 8 bits of i * 31 plus the hash of the name.
        QByteArray content(int(size), Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i)
            content[i] = char((i * 31 + qHash(relative)) & 0xff);
        writeFile(QStringLiteral("served/") + relative, content);
        AriaFileTask task;
        // The address holds the name as it is, blanks included; a test whose name needs escaping
        // has to do that itself.
        task.url
            = ((https ? served.httpsBase : served.base) + QLatin1Char('/') + relative).toUtf8();
        task.md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
        task.path = relative.toUtf8();
        task.size = size;
        return task;
    }

    std::unique_ptr<AriaDownloader> engine(const QMap<QString, AriaFileTask> &tasks, int gameId,
                                           const QString &folder = QStringLiteral("game"))
    {
        // Each engine gets its own port, kept in lastPort because the test of the RPC secret needs
        // it to find the settings file and to call aria2c itself.
        lastPort = freePort();
        auto aria = std::make_unique<AriaDownloader>(tasks, lastPort);
        aria->setGameId(gameId);
        aria->setPath(path(folder));
        return aria;
    }

    // Compares the served file with the downloaded one byte by byte. A file that is missing or
    // can't be opened on either side gives false, so this also checks that the download exists.
    bool sameFile(const QString &relative, const QString &folder = QStringLiteral("game"))
    {
        QFile a(path(QStringLiteral("served/") + relative));
        QFile b(path(folder + QLatin1Char('/') + relative));
        return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)
               && a.readAll() == b.readAll();
    }

    DevServer server;
    DevServer::PlainFiles served;
    int lastPort = 0; // the RPC port of the engine made last
};

// Waits for the job's end: downloadComplete (true) or sigExit (false). The engine's polling is
// driven faster than its own timer, so that jobs with many retries end soon.
bool finishes(AriaDownloader &aria, int *exitCode = nullptr)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &aria, &AriaDownloader::updateProgress);
    poll.start(100);
    QSignalSpy complete(&aria, &AbstractDownloader::downloadComplete);
    QSignalSpy exits(&aria, &AbstractDownloader::sigExit);
    QEventLoop loop;
    QObject::connect(&aria, &AbstractDownloader::downloadComplete, &loop, &QEventLoop::quit);
    QObject::connect(&aria, &AbstractDownloader::sigExit, &loop, &QEventLoop::quit);
    // Bounds the wait to 90 seconds. A timeout emits neither signal, so the function returns false
    // just as it does for a failed job.
    QTimer::singleShot(kJobWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The caller's value is left alone on success and on a timeout. Callers start from 0, so a
    // later check for a nonzero code tells a real sigExit from a timeout.
    if (exitCode && !exits.isEmpty())
        *exitCode = exits.first().at(0).toInt();
    return complete.count() == 1;
}

} // namespace

TEST_F(AriaRealTest, AJobOfManyFilesCompletesOverHttpAndHttps)
{
    for (const bool https : {false, true}) {
        SCOPED_TRACE(https ? "https" : "http");
        QMap<QString, AriaFileTask> tasks;
        for (int i = 0; i < 24; ++i) {
            // The first letter differs between the two passes, so the https pass has its own files
            // and can't pass on those the http pass downloaded.
            const QString name
                = QStringLiteral("%1/d%2/f%3.bin").arg(https ? "s" : "p").arg(i % 3).arg(i);
            // Sizes are mixed on purpose: files 0 to 2 have 3 MiB plus 0 to 2 bytes, the others
            // from 4000 bytes (i = 3) to 24000 (i = 23).
            tasks.insert(name, serve(name, i < 3 ? (3 << 20) + i : 1000 * (i + 1), https));
        }
        auto aria = engine(tasks, 7);
        // downloadProgress is overloaded, so the spy has to name the signature it wants.
        QSignalSpy progress(aria.get(), qOverload<int, int, QString, QString, QString, QString>(
                                            &AbstractDownloader::downloadProgress));
        QSignalSpy verify(aria.get(), &AriaDownloader::sigDownloadVerify);
        ASSERT_TRUE(aria->start(true));
        ASSERT_TRUE(finishes(*aria));
        for (const QString &name : tasks.keys())
            EXPECT_TRUE(sameFile(name)) << name.toStdString();
        int last = 0;
        // Argument 1 is the progress figure. Equal neighbours are allowed, only a fall is an
        // error.
        for (const QList<QVariant> &report : qAsConst(progress)) {
            EXPECT_GE(report.at(1).toInt(), last) << "progress never goes back";
            last = report.at(1).toInt();
        }
        EXPECT_LE(verify.count(), 1);
        aria->killDownloadProcess();
    }
}

// Another program binds the port between its choice and aria2c's start. Holding both loopback
// addresses, aria2c cannot set up its listener and ends; holding only the IPv4 one (an outgoing
// connection's local port does), aria2c runs on with its IPv6 listener and never answers on
// 127.0.0.1. Either way the engine starts it again on the port its owner gives, where the job
// completes; without a port to move to, the job ends with the start failure.
TEST_F(AriaRealTest, AnAria2cWhosePortWasTakenStartsAgainOnTheOwnersNextPort)
{
    const struct
    {
        const char *name;
        bool holdsIpv6;
        bool givesAPort;
    } rows[] = {
        {"both loopbacks held, a port to move to", true, true},
        {"both loopbacks held, no port to move to", true, false},
        {"the IPv4 loopback held, a port to move to", false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Both holders live until the end of the row, so the port stays taken during the whole job
        // and not only at the start.
        QTcpServer holder;
        QTcpServer holder6;
        ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
        const int taken = holder.serverPort();
        // aria2c listens on both loopback addresses and goes on with one of them.
        if (row.holdsIpv6 && !holder6.listen(QHostAddress::LocalHostIPv6, quint16(taken)))
            GTEST_SKIP() << "no IPv6 loopback here: " << holder6.errorString().toStdString();
        // The holder speaks no XML-RPC: it closes what connects.
        for (QTcpServer *server : {&holder, &holder6}) {
            // Closing at once gives the engine a quick failure on this port instead of a
            // connection that stays silent.
            QObject::connect(server, &QTcpServer::newConnection, server, [server] {
                while (QTcpSocket *socket = server->nextPendingConnection())
                    socket->close();
            });
        }
        QList<int> asked;
        // Built by hand because engine() would choose a free port, while this job has to begin on
        // the taken one.
        auto aria = std::make_unique<AriaDownloader>(
            QMap<QString, AriaFileTask>{{"a.bin", serve(QStringLiteral("a.bin"), 5000)}}, taken);
        aria->setGameId(7);
        aria->setPath(path(QStringLiteral("game")));
        // Chosen while the holder still listens, so the system can't hand out the taken port
        // again.
        const int next = freePort();
        // The engine passes in the port that failed and gets the one to try next; -1 tells it that
        // there is none.
        aria->setPortSource([&](int port) {
            asked.append(port);
            return row.givesAPort ? next : -1;
        });
        ASSERT_TRUE(aria->start(true));
        int exitCode = 0;
        EXPECT_EQ(finishes(*aria, &exitCode), row.givesAPort);
        // One question, naming the taken port: the engine neither asks again after a successful
        // move nor repeats the question when it is refused.
        EXPECT_EQ(asked, QList<int>{taken});
        if (row.givesAPort) {
            EXPECT_EQ(aria->rpcPort(), next);
            EXPECT_TRUE(sameFile(QStringLiteral("a.bin")));
            aria->killDownloadProcess();
        } else {
            EXPECT_EQ(exitCode, -9999);
        }
        // The aria2c left on the taken port has ended: its IPv6 listener is free again.
        if (!row.holdsIpv6) {
            QTcpServer probe;
            // The old aria2c may need a moment to end, so the bind is tried again until it
            // succeeds or 30 seconds have passed.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return probe.listen(QHostAddress::LocalHostIPv6, quint16(taken)); }, 30000));
        }
        // The next row uses the same folder; a file left here would let its comparison succeed
        // without a download.
        QFile::remove(path(QStringLiteral("game/a.bin")));
    }
}

TEST_F(AriaRealTest, HttpsFailsWithoutTheServersCa)
{
    // No file of this name is created, so aria2c has no CA that vouches for the server's
    // certificate.
    ServiceSettings::setValue(QStringLiteral("service/caFile"), path(QStringLiteral("none.pem")));
    auto aria = engine({{"a.bin", serve(QStringLiteral("a.bin"), 1000, true)}}, 7);
    ASSERT_TRUE(aria->start(true));
    int exitCode = 0;
    EXPECT_FALSE(finishes(*aria, &exitCode));
    // Separates a reported failure from a timeout, which would leave the 0 in place.
    EXPECT_NE(exitCode, 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("game/a.bin"))));
}

TEST_F(AriaRealTest, PauseAndResumeReportTheirOutcome)
{
    const AriaFileTask held = serve(QStringLiteral("held.bin"), 2 << 20);
    // Holding the object back keeps the job unfinished, so pause and resume can't race with its
    // end.
    server.holdObject(QStringLiteral("files/held.bin"), QStringLiteral("held"));
    auto aria = engine({{"held.bin", held}}, 7);
    QSignalSpy started(aria.get(), &AbstractDownloader::started);
    QSignalSpy paused(aria.get(), &AbstractDownloader::sigPaused);
    QSignalSpy resumed(aria.get(), &AbstractDownloader::sigResume);
    ASSERT_TRUE(aria->start(true));
    ASSERT_TRUE(started.wait(30000));
    // The pause must meet a transfer that is under way, so the test first waits until the request
    // has reached the server.
    ASSERT_TRUE(server.waitHeld(QStringLiteral("held")));

    EXPECT_TRUE(aria->pause());
    // No event loop runs between the two calls, so the answer to the first can't have been handled
    // yet. The return value tells whether a request was accepted; the outcome comes later with
    // sigPaused.
    EXPECT_FALSE(aria->pause()) << "a second pause while one is in flight";
    ASSERT_TRUE(paused.wait(30000));
    EXPECT_EQ(paused.first().at(0).toBool(), true);
    EXPECT_TRUE(aria->isPaused());
    EXPECT_TRUE(aria->resume());
    ASSERT_TRUE(resumed.wait(30000));
    EXPECT_EQ(resumed.first().at(0).toBool(), true);
    // Released only after the resume was reported; earlier, the file could have completed before
    // the signal was checked.
    server.release(QStringLiteral("held"));
    ASSERT_TRUE(finishes(*aria));
    EXPECT_TRUE(sameFile(QStringLiteral("held.bin")));
    aria->killDownloadProcess();
}

TEST_F(AriaRealTest, CancelEndsOnlyItsOwnJob)
{
    const AriaFileTask held = serve(QStringLiteral("one/held.bin"), 1 << 20);
    server.holdObject(QStringLiteral("files/one/held.bin"), QStringLiteral("held"));
    // The two jobs differ in game, folder and port, and each has its own aria2c. The held file
    // keeps this one alive until it is cancelled.
    auto cancelled = engine({{"one/held.bin", held}}, 7, QStringLiteral("one"));
    QSignalSpy started(cancelled.get(), &AbstractDownloader::started);
    ASSERT_TRUE(cancelled->start(true));
    ASSERT_TRUE(started.wait(30000));

    QMap<QString, AriaFileTask> otherTasks;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("two/f%1.bin").arg(i);
        otherTasks.insert(name, serve(name, 100000 + i));
    }
    auto other = engine(otherTasks, 8, QStringLiteral("two-target"));
    ASSERT_TRUE(other->start(true));

    // This spy is made right before the cancel, so it counts only what the owner would hear from
    // then on.
    QSignalSpy heard(cancelled.get(), &AbstractDownloader::sigExit);
    cancelled->cancel();
    // The sweep that follows a cancel is called directly, so the test doesn't have to wait for it.
    cancelled->onCancelSweep();
    server.release(QStringLiteral("held"));
    ASSERT_TRUE(finishes(*other)) << "another engine's job completes";
    // Checked after the other job has finished: its event loop has also delivered whatever the
    // cancelled engine might still have sent.
    EXPECT_EQ(heard.count(), 0) << "the owner hears nothing after cancel";
    other->killDownloadProcess();
}

TEST_F(AriaRealTest, CorruptedBytesAreRetriedUntilTheChecksumHolds)
{
    const AriaFileTask task = serve(QStringLiteral("c.bin"), 300000);
    // Two answers are damaged, so at least three requests are needed: two that fail the checksum
    // and one that passes.
    server.corruptObject(QStringLiteral("files/c.bin"), 2, 1000);
    auto aria = engine({{"c.bin", task}}, 7);
    ASSERT_TRUE(aria->start(true));
    ASSERT_TRUE(finishes(*aria));
    EXPECT_TRUE(sameFile(QStringLiteral("c.bin")));
    EXPECT_GE(server.cdnCounter(QStringLiteral("files/c.bin")).requests, 3);
    aria->killDownloadProcess();
}

TEST_F(AriaRealTest, AFolderBelowARegularFileEndsTheJobWith18)
{
    // A regular file stands where the job needs a folder, so "blocked/game" can't be created by
    // anyone, whatever the permissions.
    writeFile(QStringLiteral("blocked"), "a regular file");
    auto aria = engine({{"sub/a.bin", serve(QStringLiteral("sub/a.bin"), 1000)}}, 7,
                       QStringLiteral("blocked/game"));
    ASSERT_TRUE(aria->start(true));
    int exitCode = 0;
    EXPECT_FALSE(finishes(*aria, &exitCode));
    // 18 is aria2's own exit status for a folder it could not create, so the engine hands that
    // code on unchanged.
    EXPECT_EQ(exitCode, 18);
}

TEST_F(AriaRealTest, TheRpcSecretStaysPrivate)
{
    auto aria = engine({{"a.bin", serve(QStringLiteral("a.bin"), 1000)}}, 7);
    const int port = lastPort;
    QSignalSpy started(aria.get(), &AbstractDownloader::started);
    ASSERT_TRUE(aria->start(true));
    ASSERT_TRUE(started.wait(30000));
    EXPECT_FALSE(QFile::exists(platform::runtimeDir() + QStringLiteral("/aria2/%1.conf").arg(port)))
        << "gone after the handshake";

    // This client knows the port but sends no token, like any other program on the machine.
    platform::XmlRpcClient stranger(QUrl(QStringLiteral("http://127.0.0.1:%1/rpc").arg(port)));
    QString fault;
    QEventLoop loop;
    // Both callbacks leave the loop. Should aria2c answer the stranger after all, the fault stays
    // empty and the comparison fails instead of hanging.
    stranger.call(
        QStringLiteral("aria2.getVersion"), {}, &loop, [&](QVariant &) { loop.quit(); },
        [&](int, const QString &message, const QString &) {
            fault = message;
            loop.quit();
        });
    loop.exec();
    EXPECT_EQ(fault, QStringLiteral("Unauthorized"));
    // The refused call must not disturb the job, which still has to complete.
    ASSERT_TRUE(finishes(*aria));
    aria->killDownloadProcess();
}

TEST_F(AriaRealTest, Game49SendsSignedAddressesOnlyTheCdnAccepts)
{
    server.requireSignedUrls(QStringLiteral("files/49/"));
    const AriaFileTask task = serve(QStringLiteral("49/pak/a b.bin"), 200000);
    // One damaged answer forces a retry, so the second request has to carry an acceptable
    // signature as well.
    server.corruptObject(QStringLiteral("files/49/pak/a b.bin"), 1, 100);
    AriaFileTask escaped = task;
    // Only the address is escaped; the path keeps its blank, because that is the name the file has
    // on disk.
    escaped.url.replace(' ', "%20");
    auto signedJob = engine({{"49/pak/a b.bin", escaped}}, 49);
    ASSERT_TRUE(signedJob->start(true));
    ASSERT_TRUE(finishes(*signedJob)) << "first try and its retry both signed";
    EXPECT_TRUE(sameFile(QStringLiteral("49/pak/a b.bin")));
    signedJob->killDownloadProcess();

    // Same file and address under another game id, so the missing signature is what makes the
    // server refuse. The separate folder keeps the first job's file out of the last check.
    auto unsignedJob = engine({{"49/pak/a b.bin", escaped}}, 7, QStringLiteral("unsigned"));
    ASSERT_TRUE(unsignedJob->start(true));
    int exitCode = 0;
    EXPECT_FALSE(finishes(*unsignedJob, &exitCode));
    EXPECT_NE(exitCode, 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("unsigned/49/pak/a b.bin"))));
}
