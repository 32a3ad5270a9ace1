// The benchmark program itself: the benchmark form on this machine, the report form end to end.
#include "DevServer.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the program with `arguments`; its exit code, -1 when it did not end normally.
int runProgram(const QStringList &arguments)
{
    // If the time limit of 100 seconds passes, the QProcess destructor kills the program, so it
    // does not outlive the test.
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BENCHMARK_PROGRAM), arguments);
    if (!program.waitForFinished(100000) || program.exitStatus() != QProcess::NormalExit)
        return -1;
    return program.exitCode();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(BenchmarkProgram, MeasuresThisMachineOnceIntoTheSettingsFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("benchmark.ini"));
    // The doubled slash here and the bare path in the second run must lead to the same
    // benchmark.ini.
    ASSERT_EQ(runProgram({QStringLiteral("run"), dir.path() + QStringLiteral("//")}), 0);

    const QByteArray first = readAll(ini);
    const QRegularExpression shape(R"(^\[benchmark\]\r\nID = [0-9a-f]{32}\r\nSetting = [0-3]\r\n)"
                                   R"(scores = cpu:\d+\|\d+,gpu:(\d+)\|\d+,mem:\d+\|\d+\r\n\r\n$)");
    const auto match = shape.match(QString::fromUtf8(first));
    ASSERT_TRUE(match.hasMatch()) << first.toStdString();
    // The pattern would accept a GPU score of 0, so a real measurement has to be checked apart
    // from it.
    EXPECT_GT(match.captured(1).toInt(), 0);

    ASSERT_EQ(runProgram({QStringLiteral("run"), dir.path()}), 0);
    // Scores measured anew would hardly come out the same to the last digit, so equal bytes show
    // that the second run found its identity and kept the file.
    EXPECT_EQ(readAll(ini), first);
}

TEST(BenchmarkProgram, ADirectoryThatDoesNotExistIsNotCreated)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    // The exit code is 0 here too, so a caller cannot tell from it whether a result was written.
    EXPECT_EQ(runProgram({QStringLiteral("run"), missing}), 0);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(BenchmarkProgram, UploadsAReportEndToEnd)
{
    DevServer server;
    ASSERT_TRUE(server.startWithSettings({QStringLiteral("report")}))
        << server.errorString().toStdString();
    // The program runs as a process of its own and learns the server's address from the settings,
    // so this must be set before it starts.
    ServiceSettings::setValue(QStringLiteral("service/report/url"),
                              server.httpsUrl(QStringLiteral("/upload/")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("crash.dmp"));
    {
        // The inner block closes the file, so its bytes are written out before the program reads
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("dump bytes");
    }
    // The arguments are the options, the file list and the basic information. Without zip in the
    // options, the file goes out under its own name and unpacked.
    EXPECT_EQ(runProgram({QStringLiteral("del"), file, QStringLiteral("build:7")}), 0);

    const auto requests = server.requestsTo("/upload/");
    ASSERT_EQ(requests.size(), 1);
    const QByteArray &body = requests.first().body;
    // No user id is stored, so the program fills in the word empty after the build tag.
    EXPECT_TRUE(body.contains("name=\"basicinfo\"\r\n\r\nbuild:7,uid:empty\r\n"));
    EXPECT_TRUE(body.contains("filename=\"crash.dmp\"\r\nContent-Type: application/dmp\r\n"
                              "Content-Transfer-Encoding: binary\r\n\r\ndump bytes\r\n"));
    // The server took the report, which is the condition for del to remove the file.
    EXPECT_FALSE(QFile::exists(file));
}
