// The report form against the local platform server: the request byte for byte, part names, the
// user id, the answer rule, the parent wait, the trust and the clean-up.
#include "ReportForm.h"
#include "BenchmarkLog.h"
#include "CommandLine.h"
#include "DevServer.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <thread>

using namespace benchmark;
using ::testing::ElementsAre;

namespace {

// The boundary is the same for each request, which makes it possible to compare whole bodies byte
// for byte.
const QByteArray kBoundary = "AaB03x5fs1045fcc7";
// This is the time that the fixture's clock returns, written as date and time, so the two must be
// changed together.
const char *const kStamp = "-20260304-050607.gz";

// The body as the templates give it: text parts, then file parts, each in name order.
struct ExpectedBody
{
    QList<QPair<QByteArray, QByteArray>> texts;
    struct File
    {
        QByteArray part, fileName, type, bytes;
    };
    QList<File> files;

    // Parts are written in the order the lists hold them, without sorting, so a test has to list
    // them in name order itself. The last boundary carries two more dashes, which end the body.
    QByteArray bytes() const
    {
        QByteArray body;
        for (const auto &[name, value] : texts) {
            body += "--" + kBoundary + "\r\nContent-disposition: form-data; name=\"" + name
                    + "\"\r\n\r\n" + value + "\r\n";
        }
        for (const File &file : files) {
            body += "--" + kBoundary + "\r\nContent-disposition: form-data; name=\"" + file.part
                    + "\"; filename=\"" + file.fileName + "\"\r\nContent-Type: " + file.type
                    + "\r\nContent-Transfer-Encoding: binary\r\n\r\n" + file.bytes + "\r\n";
        }
        return body + "--" + kBoundary + "--\r\n";
    }
};

QByteArray gunzip(const QString &path)
{
    const gzFile in = gzopen(path.toLocal8Bit().constData(), "rb");
    QByteArray out;
    char block[4096];
    int read;
    // gzread returns 0 at the end and -1 on an error, and both end the loop. A file that cannot be
    // opened gives empty bytes, so the comparison in the test fails rather than the helper.
    while (in && (read = gzread(in, block, sizeof block)) > 0)
        out.append(block, read);
    if (in)
        gzclose(in);
    return out;
}

// A report server that takes the request's bytes until `enough` says it has seen enough, then
// neither reads nor answers until it is destroyed.
class SilentServer
{
public:
    explicit SilentServer(std::function<bool(const QByteArray &)> enough)
        : m_enough(std::move(enough))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays 0 from the initialisation, so the system picks a free one, and
        // getsockname below reads back which it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 1) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        // Set once the socket listens. After a failure above it stays 0, which is what listening()
        // looks at, and no thread is started.
        m_port = ntohs(address.sin_port);
        // The future is taken here, on the constructing thread, and moved into the new one. The
        // socket already listens, so a client may connect before accept is reached.
        m_thread = std::thread([this, done = m_done.get_future()] {
            const int peer = ::accept(m_socket, nullptr, nullptr);
            QByteArray taken;
            char block[4096];
            ssize_t read;
            // The test is asked again after each block, with all bytes so far. The loop also ends
            // when the client closes the connection or recv fails.
            while (!m_enough(taken) && (read = ::recv(peer, block, sizeof block, 0)) > 0)
                taken.append(block, static_cast<int>(read));
            // The connection stays open while waiting. Closing it would tell the client that the
            // server is gone, which is another case than silence.
            done.wait();
            ::close(peer);
        });
    }

    ~SilentServer()
    {
        // The order matters: the promise releases the waiting thread, and then the thread can be
        // joined. Joining first would wait for ever.
        m_done.set_value();
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    // Plain http, so the bytes that the thread receives are the request as written and can be
    // searched for the boundary.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/upload/").arg(m_port); }
    bool listening() const { return m_port != 0; }

private:
    std::function<bool(const QByteArray &)> m_enough;
    int m_socket = -1;
    quint16 m_port = 0;
    std::promise<void> m_done;
    std::thread m_thread;
};

} // namespace

class ReportFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("report")}))
            << server.errorString().toStdString();
        ServiceSettings::setValue(QStringLiteral("service/report/url"),
                                  server.httpsUrl(QStringLiteral("/upload/")));
        // Waits are recorded and return at once, so tests can check their length and order without
        // spending the time.
        clock.sleep = [this](int ms) {
            sleeps.push_back(ms);
        };
        clock.localTime = [] {
            std::tm time{};
            // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
            time.tm_year = 126;
            time.tm_mon = 2;
            time.tm_mday = 4;
            time.tm_hour = 5;
            time.tm_min = 6;
            time.tm_sec = 7;
            return time;
        };
        // Several tests look for info lines in the log, which the default level would drop.
        setenv("LOG_LEVEL", "5", 1);
        BenchmarkLog::instance().setPath(path("report.log").toStdString());
    }

    // The log is shared by the whole process, so it must let go of this test's folder before the
    // next test begins.
    void TearDown() override { BenchmarkLog::instance().setPath({}); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
        return path(name);
    }

    // Runs the form over `files` joined by '|'.
    std::vector<std::string> run(const char *options, const QStringList &files,
                                 const std::string &basicInfo = "tag", std::uint32_t parentPid = 0)
    {
        // The command line is filled in directly, so these tests do not depend on how arguments
        // are parsed. A parent id of 0 means that there is no parent to wait for.
        CommandLine line;
        line.form = Form::Report;
        line.options = options;
        line.fileList = files.join('|').toStdString();
        line.basicInfo = basicInfo;
        line.parentPid = parentPid;
        ReportForm form(clock);
        form.run(line);
        // The status lines tell how far the upload came, and the last one gives the outcome,
        // [status_success] or [status_failed].
        return form.sender().status().lines();
    }

    QByteArray log() const
    {
        QFile file(dir.filePath(QStringLiteral("report.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    DevServer server;
    ReportClock clock;
    // Filled by each run and not cleared between them, so a test that checks the waits runs the
    // form once.
    std::vector<int> sleeps;
};

TEST_F(ReportFormTest, ZipDelSendsCompressedPartsByteForByteAndRemovesEveryFile)
{
    platform::RegistryKey(platform::RegistryHive::CurrentUser,
                          QStringLiteral("Software\\Orlimar\\vrok"))
        .setString(QStringLiteral("uuid"), QStringLiteral("0f8e-user"));
    // The first file is far larger than one 4096-byte block, so it has to be read in several
    // steps. The second holds a line end that must arrive unchanged.
    const QByteArray first(70000, 'a'), second = "second file\r\n";
    const QString a = writeFile(QStringLiteral("a.log"), first);
    const QString b = writeFile(QStringLiteral("b.txt"), second);

    const auto lines = run("zipdel", {a, b}, "v1.2");

    // The same bytes gzip gives for the same input, which must unpack to the listed files.
    ASSERT_EQ(compressFile(writeFile(QStringLiteral("ref-a"), first).toStdString(),
                           path(QStringLiteral("ref-a.gz")).toStdString()),
              0);
    ASSERT_EQ(compressFile(writeFile(QStringLiteral("ref-b"), second).toStdString(),
                           path(QStringLiteral("ref-b.gz")).toStdString()),
              0);
    // The reference files have other names and are packed later than the uploaded ones. Equal
    // bytes therefore also mean that neither the file name nor the time of packing gets into the
    // compressed data.
    EXPECT_EQ(gunzip(path(QStringLiteral("ref-a.gz"))), first);
    QFile refA(path(QStringLiteral("ref-a.gz"))), refB(path(QStringLiteral("ref-b.gz")));
    ASSERT_TRUE(refA.open(QIODevice::ReadOnly) && refB.open(QIODevice::ReadOnly));

    ExpectedBody expected;
    // The user id from the registry is added to the basic information after a comma.
    expected.texts = {{"basicinfo", "v1.2,uid:0f8e-user"}, {"encode", "utf8"}, {"game", "vrok"}};
    // Part names count from 1 in list order, and the type follows the new ending .gz, not the
    // ending of the listed file.
    expected.files = {{"file1", QByteArray("a.log") + kStamp, "application/gz", refA.readAll()},
                      {"file2", QByteArray("b.txt") + kStamp, "application/gz", refB.readAll()}};

    const auto requests = server.requestsTo("/upload/");
    ASSERT_EQ(requests.size(), 1);
    const DevServer::Request &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, expected.bytes());
    EXPECT_EQ(request.header("Content-type"), "multipart/form-data; boundary=" + kBoundary);
    EXPECT_EQ(request.header("User-Agent"), "CrashRpt");
    EXPECT_EQ(request.header("Accept"), "*/*");
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(expected.bytes().size()));
    // With no Expect header the body is sent without first waiting for an interim answer from the
    // server.
    EXPECT_EQ(request.header("Expect"), "");
    EXPECT_EQ(lines.back(), "[status_success]");

    // Both the listed files and their compressed copies have to be gone.
    for (const QString &gone : {a, b, a + kStamp, b + kStamp})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    // Two waits belong to a run, not to its files: the tests with a single file record the same
    // pair.
    EXPECT_THAT(sleeps, ElementsAre(500, 500));
}

TEST_F(ReportFormTest, RenReplacesAnOlderBackupAndDelWinsOverRen)
{
    struct Case
    {
        const char *options;
        bool listedKept;
        QByteArray backup;
    };
    // With ren the new file takes the place of the old backup. With delren the file is deleted and
    // the old backup stays as it was. With zip alone neither is touched.
    const Case cases[] = {{"ren", false, "new"}, {"delren", false, "old"}, {"zip", true, "old"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        const QString file = writeFile(QStringLiteral("r.log"), "new");
        // Written again in each round, because the ren case has replaced it with the new content.
        writeFile(QStringLiteral("r.log.bak"), "old");
        run(c.options, {file});
        EXPECT_EQ(QFile::exists(file), c.listedKept);
        QFile backup(file + ".bak");
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), c.backup);
        // No compressed copy remains, whether the options asked for one or not.
        EXPECT_FALSE(QFile::exists(file + kStamp));
    }
}

TEST_F(ReportFormTest, PartsGoInNameOrderWithSafeFileNamesAndContentTypes)
{
    // The folder name has a dot and the file in it has none, so an ending searched for in the
    // whole path would be wrong. The file must count as having no ending.
    QDir(dir.path()).mkdir(QStringLiteral("dir.d"));
    // Twelve files take the numbers to two digits, which is where order by text and order by
    // number part: file10 comes before file2.
    const QStringList names
        = {QStringLiteral("1.log"),  QStringLiteral("my file.txt"), QStringLiteral("été.log"),
           QStringLiteral("README"), QStringLiteral("dir.d/plain"), QStringLiteral("6.dmp"),
           QStringLiteral("7.dmp"),  QStringLiteral("8.dmp"),       QStringLiteral("9.dmp"),
           QStringLiteral("10.dmp"), QStringLiteral("11.dmp"),      QStringLiteral("12.ini")};
    QStringList files;
    for (const QString &name : names)
        files << writeFile(name, name.toUtf8());
    run("", files);

    const auto requests = server.requestsTo("/upload/");
    ASSERT_EQ(requests.size(), 1);
    const QRegularExpression part(
        R"re(name="(file\d+)"; filename="([^"]*)"\r\nContent-Type: ([^\r]*)\r\n)re");
    QStringList seen;
    for (auto match = part.globalMatch(QString::fromUtf8(requests.first().body));
         match.hasNext();) {
        const auto m = match.next();
        seen << m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(3);
    }
    // Blanks and letters outside ASCII are dropped from the name, and a name changed this way gets
    // the prefix invalid_: été.log becomes invalid_t.log. Files without an ending are sent as
    // application/unknown.
    EXPECT_EQ(seen,
              QStringList({"file1 1.log application/log", "file10 10.dmp application/dmp",
                           "file11 11.dmp application/dmp", "file12 12.ini application/ini",
                           "file2 invalid_myfile.txt application/txt",
                           "file3 invalid_t.log application/log",
                           "file4 README application/unknown", "file5 plain application/unknown",
                           "file6 6.dmp application/dmp", "file7 7.dmp application/dmp",
                           "file8 8.dmp application/dmp", "file9 9.dmp application/dmp"}));
}

TEST_F(ReportFormTest, UserIdIsAddedFromTheRegistryOnlyWhenMissing)
{
    struct Case
    {
        const char *name;
        std::string basicInfo;
        QString uuid; // empty: no value
        std::string sent;
    };
    // An id already in the text is kept, even though the registry holds another. The comma is left
    // out when there is nothing before it, and a stored id is cut after 36 characters.
    const Case cases[] = {
        {"already holds uid", "a,uid:own", QStringLiteral("reg"), "a,uid:own"},
        {"no uuid value", "a", QString(), "a,uid:empty"},
        {"empty basic information", "", QStringLiteral("reg"), "uid:reg"},
        {"40-character id is cut to 36", "a", QString(40, QLatin1Char('9')),
         "a,uid:" + std::string(36, '9')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::RegistryKey key(platform::RegistryHive::CurrentUser,
                                  QStringLiteral("Software\\Orlimar\\vrok"));
        // The value outlives each round, so the row without one has to remove what the row before
        // it stored.
        if (c.uuid.isEmpty())
            key.remove(QStringLiteral("uuid"));
        else
            key.setString(QStringLiteral("uuid"), c.uuid);
        ReportSender sender;
        // The id is added as the information is set, so the rule can be checked without sending
        // anything.
        sender.setBasicInfo(c.basicInfo);
        EXPECT_EQ(sender.basicInfo(), c.sent);
    }
}

TEST_F(ReportFormTest, AMissingListedFileSendsNothingAndDelKeepsTheFiles)
{
    const QString kept = writeFile(QStringLiteral("a.log"), "a");
    const auto lines = run("zipdel", {kept, path(QStringLiteral("missing.log"))});
    EXPECT_TRUE(server.requestsTo("/upload/").isEmpty());
    // The missing file is noticed while the sizes are added up, before any connection is tried, so
    // no line about the server appears and no request reaches it.
    EXPECT_THAT(lines,
                ElementsAre("[sending_report]", "Sending error report over HTTP...",
                            "Preparing HTTP request data...", "Calculating size of data to send.",
                            "Error calculating size of data to send!",
                            "Error sending HTTP request.", "[status_failed]"));
    // Although del was given, the file that does exist is kept, because nothing was delivered. Its
    // compressed copy must not be left behind.
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(kept + kStamp));
    EXPECT_TRUE(log().contains("]:[ERROR] report not sent, listed files kept\n"));
}

TEST_F(ReportFormTest, DelKeepsTheFilesOfAReportTheServerRefused)
{
    DevServer::Reply reply;
    // The reply has no body, so the status code alone decides that the report was refused.
    reply.status = 500;
    server.script("POST", "/upload/", reply);
    const QString file = writeFile(QStringLiteral("a.log"), "a");
    EXPECT_EQ(run("del", {file}).back(), "[status_failed]");
    // One request means that a refused report is not sent a second time.
    EXPECT_EQ(server.requestsTo("/upload/").size(), 1);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ReportFormTest, AServerThatFallsSilentEndsTheUploadInEveryPhase)
{
    struct Case
    {
        const char *name;
        int fileSize;
        std::function<bool(const QByteArray &)> enough;
        const char *failure;
    };
    // 32 MiB is meant to be more than the connection can buffer, so the sender gets stuck in the
    // middle of the body. The 100 bytes of the second row go through whole, and the upload gets
    // stuck waiting for the answer.
    const Case cases[] = {
        {"stops reading after 64 KiB of 32 MiB", 32 << 20,
         [](const QByteArray &taken) { return taken.size() >= 64 << 10; },
         "Error uploading attachment part data."},
        {"takes the whole request and never answers", 100,
         [](const QByteArray &taken) { return taken.endsWith("--" + kBoundary + "--\r\n"); },
         "HttpEndRequest has failed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server lets go at the end of the round, after run has returned, so the upload can
        // end only because the sender itself gives up.
        SilentServer silent(c.enough);
        ASSERT_TRUE(silent.listening());
        ServiceSettings::setValue(QStringLiteral("service/report/url"), silent.url());
        const QString file = writeFile(QStringLiteral("big.dmp"), QByteArray(c.fileSize, 'x'));
        const auto lines = run("del", {file});
        // Just the end of the list is compared: the phase that failed, the failed request and the
        // outcome.
        EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                    ElementsAre(c.failure, "Error sending HTTP request.", "[status_failed]"));
        EXPECT_TRUE(QFile::exists(file));
    }
}

TEST_F(ReportFormTest, TheBodyDecidesWhenItStartsWithANumberElseTheStatus)
{
    struct Case
    {
        int status;
        QByteArray body;
        std::string verdict;
        const char *last;
    };
    // In the first two rows status and body disagree and the number in the body wins: 500 with
    // "200 ok" is a success, 200 with "404" a failure. Without a body the status decides.
    const Case cases[] = {
        {500, "200 ok", "Error report was sent OK!", "[status_success]"},
        {200, "404", "Failed (HTTP responce body doesn't start with code 200).", "[status_failed]"},
        {200, "", "Error report was sent OK!", "[status_success]"},
        {404, "", "Failed (HTTP responce code is not equal to 200).", "[status_failed]"},
    };
    // One file serves all rounds, since a run without options leaves it in place.
    const QString file = writeFile(QStringLiteral("a.log"), "a");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        DevServer::Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        server.script("POST", "/upload/", reply);
        const auto lines = run("", {file});
        // The lines up to this one are about connecting and sending. The comparison starts just
        // after it.
        const auto at = std::find(lines.begin(), lines.end(), "Reading server response...");
        ASSERT_NE(at, lines.end());
        std::vector<std::string> answer(at + 1, lines.end());
        std::vector<std::string> expected = {"Server responce code: " + std::to_string(c.status),
                                             "Server responce body:" + c.body.toStdString()};
        if (!c.body.isEmpty())
            expected.push_back("Assuming legacy method of determining delivery status (from HTTP "
                               "responce body).");
        expected.push_back(c.verdict);
        // rfind with position 0 looks for the word at the very start only. A failed verdict is
        // followed by one more line before the outcome.
        if (c.verdict.rfind("Failed", 0) == 0)
            expected.push_back("Error sending HTTP request.");
        expected.push_back(c.last);
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(ReportFormTest, TheFormWaitsForTheParentToExit)
{
    QProcess parent;
    parent.start(QStringLiteral("/bin/cat"), QStringList());
    ASSERT_TRUE(parent.waitForStarted());
    parent.closeWriteChannel(); // cat ends at the end of its input
    const QString file = writeFile(QStringLiteral("a.log"), "a");
    run("", {file}, "tag", static_cast<std::uint32_t>(parent.processId()));
    // QProcess gives 0 as the id once it has noticed that the process ended, so the id is read
    // here, before waitForFinished.
    EXPECT_TRUE(log().contains("]:[INFO] parent pid: " + QByteArray::number(parent.processId())));
    EXPECT_TRUE(log().contains("]:[INFO] parent process exit.\n")) << log().toStdString();
    // The long fixed wait is missing, because the form could watch the parent itself.
    EXPECT_THAT(sleeps, ElementsAre(500, 500));
    parent.waitForFinished();
}

TEST_F(ReportFormTest, AnUnknownParentTakesTheFixedWait)
{
    const QString file = writeFile(QStringLiteral("a.log"), "a");
    // This id lies far above the highest one Linux hands out, so no process can have it. The 3 in
    // the log is ESRCH, no such process.
    run("", {file}, "tag", 0x7ffffff0u);
    EXPECT_TRUE(log().contains("]:[ERROR] open parent process failed, 3\n")) << log().toStdString();
    EXPECT_FALSE(log().contains("parent process exit."));
    // The form cannot see when this parent ends, so it waits ten seconds instead, ahead of the two
    // usual waits.
    EXPECT_THAT(sleeps, ElementsAre(10000, 500, 500));
}

TEST_F(ReportFormTest, TrustFollowsTheSchemeAndTheCaSetting)
{
    const QString file = writeFile(QStringLiteral("a.log"), "a");
    ServiceSettings::setValue(QStringLiteral("service/caFile"), QString());
    auto lines = run("", {file});
    // Without a CA file the https connection fails before any part is sent, so the server sees no
    // request.
    EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                ElementsAre("Error connecting to server", "Error sending HTTP request.",
                            "[status_failed]"));
    EXPECT_TRUE(server.requestsTo("/upload/").isEmpty());

    // A plain http address set on purpose still works.
    ServiceSettings::setValue(QStringLiteral("service/report/url"),
                              server.httpUrl(QStringLiteral("/upload/")));
    server.script("POST", "/upload/", DevServer::Reply());
    // The CA setting is still empty here, which does not matter for http. The single request found
    // below is this one, as the first attempt left none.
    lines = run("", {file});
    EXPECT_EQ(lines.back(), "[status_success]");
    const auto requests = server.requestsTo("/upload/");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().scheme, "http");
}

TEST_F(ReportFormTest, ALongPathIsCompressedAndRemovedUnderItsFullName)
{
    QString folder = dir.path();
    for (const QChar letter : {QLatin1Char('a'), QLatin1Char('b')}) {
        // 250 letters stay below the usual limit of 255 for one name, so only the path as a whole
        // is long. Two such folders and the 104 characters of the file name pass 600.
        folder += '/' + QString(250, letter);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString listed = folder + '/' + QString(100, QLatin1Char('c')) + ".log";
    ASSERT_GT(listed.size(), 600);
    {
        QFile file(listed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("long");
    }
    const auto lines = run("zip", {listed});
    EXPECT_EQ(lines.back(), "[status_success]");
    const auto requests = server.requestsTo("/upload/");
    ASSERT_EQ(requests.size(), 1);
    // The name is sent in full with the stamp added. With 123 characters it still fits the limit
    // for one name.
    EXPECT_TRUE(requests.first().body.contains("filename=\"" + QByteArray(100, 'c') + ".log"
                                               + kStamp + "\""));
    EXPECT_TRUE(QFile::exists(listed));
    EXPECT_FALSE(QFile::exists(listed + kStamp));
    // The listed file is the only one left, so no copy was created under a shortened name and
    // forgotten.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QString(100, 'c') + ".log"}));
}
