// The installed tree: `cmake --install` into the test's sandbox, under a prefix with a blank and
// a dollar sign, gives programs that find their libraries and settings there and run with the
// source and build trees hidden from them (a private mount namespace lays an empty folder over
// each).
#include "DevServer.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "RelayClient.h"
#include "Sandbox.h"
#include "testsupport/InstallChecks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString kSourceDir = QStringLiteral(ZG_SOURCE_DIR);
const QString kBuildDir = QStringLiteral(ZG_BUILD_DIR);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the merged output of `process` into `output` until it holds `text`; false when the
// process ended first or the guard against a hang ran out.
bool waitForOutput(QProcess &process, QByteArray &output, const QByteArray &text)
{
    const QDeadlineTimer guard(60000);
    while (!output.contains(text)) {
        if (guard.hasExpired())
            return false;
        if (!process.waitForReadyRead(int(guard.remainingTime()))
            && process.state() == QProcess::NotRunning) {
            output += process.readAll();
            return output.contains(text);
        }
        output += process.readAll();
    }
    return true;
}

// The arguments of `unshare` that run `command` in private user and mount namespaces, after the
// shell line `setup` (over "$1"…, the `setupArguments`) made its mounts.
QStringList privateNamespaces(const QString &setup, const QStringList &setupArguments,
                              const QStringList &command)
{
    return QStringList{QStringLiteral("--user"),
                       QStringLiteral("--map-root-user"),
                       QStringLiteral("--mount"),
                       QStringLiteral("--"),
                       QStringLiteral("/bin/sh"),
                       QStringLiteral("-c"),
                       setup
                           + QStringLiteral(" || exit 97\nshift %1\nexec \"$@\"")
                                 .arg(setupArguments.size()),
                       QStringLiteral("sh")}
           + setupArguments + command;
}

// The program that `unshare --fork` runs as the child of `unshare`: the first process of its
// process namespace, which ends the namespace when it ends; 0 before it was started.
qint64 forkedProgram(const QProcess &unshare)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(unshare.processId()));
    return children.open(QIODevice::ReadOnly)
               ? children.readAll().trimmed().split(' ').value(0).toLongLong()
               : 0;
}

// Ends what the forked program left running when the test ends early.
class ForkedProgramGuard
{
public:
    explicit ForkedProgramGuard(const QProcess &unshare)
        : m_unshare(unshare)
    {}
    ~ForkedProgramGuard()
    {
        if (const qint64 program = forkedProgram(m_unshare))
            ::kill(pid_t(program), SIGKILL);
    }

private:
    const QProcess &m_unshare;
};

// Installs into the sandbox and runs the installed programs with the build and source trees out
// of their reach. Both happen in private namespaces: the install writes its manifest into an
// overlay of the build tree, which stays untouched, and the programs see an empty folder in
// place of each tree. Skipped where the machine gives no such namespaces.
class InstalledTreeTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), hidden(QStringLiteral("/bin/true")));
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
            GTEST_SKIP() << "no private user and mount namespaces here: "
                         << probe.readAllStandardError().toStdString();

        prefix = path(QStringLiteral("Zorva Games $1"));
        QDir().mkpath(path(QStringLiteral("overlay/upper")));
        QDir().mkpath(path(QStringLiteral("overlay/work")));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(
            QStringLiteral("unshare"),
            privateNamespaces(QStringLiteral("mount -t overlay zg-build -o "
                                             "\"lowerdir=$1,upperdir=$2,workdir=$3\" \"$1\""),
                              {kBuildDir, path(QStringLiteral("overlay/upper")),
                               path(QStringLiteral("overlay/work"))},
                              {QStringLiteral(ZG_CMAKE_COMMAND), QStringLiteral("--install"),
                               kBuildDir, QStringLiteral("--prefix"), prefix}));
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }

    // The program line that runs `program` with `arguments`, as the current user, where the
    // build and source trees are empty folders. The program is the first process of a process
    // namespace of its own: inside a user namespace no other process can be inspected, and the
    // client ends processes of the downloader's name that it cannot inspect.
    static QStringList hidden(const QString &program, const QStringList &arguments = {})
    {
        return privateNamespaces(
            QStringLiteral("mount -t tmpfs zg-hidden \"$1\" && mount -t tmpfs zg-hidden \"$2\""),
            {kBuildDir, kSourceDir},
            QStringList{QStringLiteral("unshare"), QStringLiteral("--user"),
                        QStringLiteral("--map-user=%1").arg(::getuid()),
                        QStringLiteral("--map-group=%1").arg(::getgid()), QStringLiteral("--pid"),
                        QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                        QStringLiteral("--"), program}
                + arguments);
    }

    // Checks that the source tree is out of reach of the programs.
    static void expectHiddenSources()
    {
        QProcess look;
        look.start(QStringLiteral("unshare"),
                   hidden(QStringLiteral("/usr/bin/test"),
                          {QStringLiteral("!"), QStringLiteral("-e"),
                           kSourceDir + QStringLiteral("/CMakeLists.txt")}));
        ASSERT_TRUE(look.waitForFinished(30000));
        EXPECT_EQ(look.exitCode(), 0) << "the source tree is still visible";
    }

    // Points the installed settings at the local server: the host table that the server's
    // settings write for this test, with `settings` added, replaces the installed data file,
    // where the programs look for it.
    void useServerThroughTheInstalledSettings(const QJsonObject &settings = {})
    {
        server.writeServiceSettings();
        QFile userCopy(platform::userConfigRoot() + QStringLiteral("/environments.json"));
        ASSERT_TRUE(userCopy.open(QIODevice::ReadOnly));
        QJsonObject data = QJsonDocument::fromJson(userCopy.readAll()).object();
        ASSERT_TRUE(userCopy.remove());
        QJsonObject merged = data.value(QStringLiteral("settings")).toObject();
        for (auto it = settings.begin(); it != settings.end(); ++it)
            merged.insert(it.key(), it.value());
        data.insert(QStringLiteral("settings"), merged);
        QFile installed(prefix + QStringLiteral("/share/zorvagames/environments.json"));
        ASSERT_TRUE(installed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        installed.write(QJsonDocument(data).toJson());
    }

    QString prefix;
    DevServer server;
};

TEST_F(InstalledTreeTest, TheTreeHoldsProgramsLibrariesSettingsAndTheDesktopEntry)
{
    for (const char *program :
         {"bin/ZorvaGamesInstaller", "bin/fetchrelay", "bin/sfx", "bin/benchmark",
          "bin/ZorvaGamesLauncher", "bin/ZorvaGamesRepair", "bin/ZorvaGamesService",
          "bin/ZorvaGamesDiagnosis"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(QFileInfo(prefix + '/' + program).isExecutable());
    }
    for (const char *library : {"lib/libIpcRelay.so", "lib/libHelvoSDK.so", "lib/libVarskBase.so",
                                "lib/libFaultwren.so", "lib/libVarskHelvo.so"}) {
        SCOPED_TRACE(library);
        EXPECT_TRUE(QFileInfo(prefix + '/' + library).isFile());
    }
    EXPECT_EQ(contentOf(prefix + QStringLiteral("/share/zorvagames/environments.json")),
              contentOf(kSourceDir + QStringLiteral("/share/environments.json")));
    const QFileInfo marker(prefix + QStringLiteral("/bin/PortableInit"));
    EXPECT_TRUE(marker.isFile());
    EXPECT_TRUE(marker.isExecutable()) << "a launch of a new player runs it";
    const QFileInfo aria2(prefix + QStringLiteral("/bin/aria2c"));
    EXPECT_TRUE(aria2.isSymLink());
    EXPECT_TRUE(aria2.isExecutable());

    // The Exec key quotes the path; the dollar sign is escaped for the quoting and then once more
    // for the key file's own escapes.
    const QByteArray entry
        = contentOf(prefix + QStringLiteral("/share/applications/Orlimar.ZorvaGames.desktop"));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
    QByteArray escaped = prefix.toUtf8();
    escaped.replace("$", "\\\\$");
    EXPECT_TRUE(entry.contains("\nExec=\"" + escaped + "/bin/ZorvaGamesLauncher\" %u\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=x-scheme-handler/zorvagames;\n"));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"),
                   {prefix + QStringLiteral("/share/applications/Orlimar.ZorvaGames.desktop")});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    // systemd's quoting: the dollar sign doubled inside the quotes.
    QByteArray unitPath = prefix.toUtf8();
    unitPath.replace("$", "$$");
    EXPECT_TRUE(contentOf(prefix + QStringLiteral("/lib/systemd/user/zorvagames-service.service"))
                    .contains("\nExecStart=\"" + unitPath + "/bin/ZorvaGamesService\"\n"));
}

// A game developer's build against the installed account library alone: find_package(tolv)
// gives the header and libtolv.so, and the game, built and run with the trees hidden, inits the
// library, which finds its configuration and the web-view helper beside itself.
TEST_F(InstalledTreeTest, AGameBuiltWithTheTolvPackageInitsTheInstalledLibrary)
{
    for (const char *file :
         {"include/tolv/tolv_interface.h", "lib/libtolv.so", "lib/tolv.json",
          "lib/libwebview_support_helper.so", "lib/libZorvaGamesRepairGameSDK.so",
          "lib/libOrlimar.Kiv.Pay.so", "lib/cmake/tolv/tolvConfig.cmake"}) {
        EXPECT_TRUE(QFileInfo::exists(prefix + '/' + QLatin1String(file))) << file;
    }
    const QString game = path(QStringLiteral("game"));
    QDir().mkpath(game);
    QFile lists(game + QStringLiteral("/CMakeLists.txt"));
    ASSERT_TRUE(lists.open(QIODevice::WriteOnly));
    lists.write("cmake_minimum_required(VERSION 3.16)\nproject(game CXX)\n"
                "find_package(tolv REQUIRED)\nadd_executable(game main.cpp)\n"
                "target_link_libraries(game PRIVATE tolv::tolv)\n");
    lists.close();
    QFile main(game + QStringLiteral("/main.cpp"));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(R"(#include <tolv_interface.h>
#include <cstdio>
#include <cstring>
static bool g_helperMissing = false;
static void hook(const char *line)
{
    if (std::strstr(line, "load webview_support_helper.dll fail"))
        g_helperMissing = true;
}
int main(int, char **argv)
{
    Tolv::CTolv_Interface *tolv = Tolv::CTolv_Interface::Create_Interface();
    tolv->SetOption("tolv_option_data_path", argv[1]);
    tolv->SetLogHook(&hook);
    const int result = tolv->init("123", "udid-1", "channel", "", "jf", nullptr, 0);
    Tolv::CTolv_Interface::Release_Interface();
    std::printf("init %d, helper %s\n", result, g_helperMissing ? "missing" : "found");
    return result == 1 && !g_helperMissing ? 0 : 1;
}
)");
    main.close();
    QDir().mkpath(path(QStringLiteral("data")));

    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("unshare"), hidden(program, arguments));
        const bool ended = process.waitForFinished(240000);
        const QByteArray output = process.readAll();
        EXPECT_TRUE(ended) << output.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        return output;
    };
    run(QStringLiteral(ZG_CMAKE_COMMAND),
        {QStringLiteral("-S"), game, QStringLiteral("-B"), game + QStringLiteral("/build"),
         QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix});
    run(QStringLiteral(ZG_CMAKE_COMMAND),
        {QStringLiteral("--build"), game + QStringLiteral("/build")});
    const QByteArray output
        = run(game + QStringLiteral("/build/game"), {path(QStringLiteral("data/"))});
    EXPECT_TRUE(output.contains("init 1, helper found")) << output.toStdString();
}

TEST_F(InstalledTreeTest, TheClientStartsToItsMainWindowWithTheSourcesOutOfReach)
{
    expectHiddenSources();
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    useServerThroughTheInstalledSettings();
    DevServer::Reply config;
    config.headers = {{"Content-Type", "application/json"}};
    config.body
        = R"({"code":200,"msg":"ok","data":{"version":{"windows":{"latest":"1.18.40.14"}}}})";
    server.script("GET", "/app/v1/config/init", config, 50);

    QProcess client;
    ForkedProgramGuard guard(client);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("unshare"),
                 hidden(prefix + QStringLiteral("/bin/ZorvaGamesInstaller")));
    QByteArray output;
    ASSERT_TRUE(waitForOutput(client, output, "not auto Start")) << output.toStdString();
    EXPECT_FALSE(output.contains("cannot be read")) << output.toStdString();
    EXPECT_FALSE(server.requestsTo("/app/v1/config/init").isEmpty())
        << "the check went to the host of the installed data file";

    ASSERT_EQ(::kill(pid_t(forkedProgram(client)), SIGTERM), 0);
    ASSERT_TRUE(waitForOutput(client, output, "last line")) << output.toStdString();
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
}

// The title's launcher runs the installed benchmark on the tree's top folder, where the title
// reads the settings file that it writes.
TEST_F(InstalledTreeTest, TheBenchmarkMeasuresIntoTheTreeWithTheSourcesOutOfReach)
{
    expectHiddenSources();
    QProcess benchmark;
    ForkedProgramGuard guard(benchmark);
    benchmark.setProcessChannelMode(QProcess::MergedChannels);
    benchmark.start(QStringLiteral("unshare"),
                    hidden(prefix + QStringLiteral("/bin/benchmark"),
                           {QStringLiteral("run"), prefix}));
    ASSERT_TRUE(benchmark.waitForFinished(100000));
    EXPECT_EQ(benchmark.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(benchmark.exitCode(), 0) << benchmark.readAll().toStdString();
    EXPECT_TRUE(contentOf(prefix + QStringLiteral("/benchmark.ini")).startsWith("[benchmark]\r\nID = "))
        << benchmark.readAll().toStdString();
}

TEST_F(InstalledTreeTest, FetchrelayInstallsAGameWithTheSourcesOutOfReach)
{
    expectHiddenSources();
    // The distribution service's address only the installed data file gives.
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    useServerThroughTheInstalledSettings(
        {{QStringLiteral("fetchrelay/api/live/mainland"),
          QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort())}});
    const DevServer::Content content = server.generateContent(QStringLiteral("update"));
    constexpr int kContent = 31;
    relayclient::LaunchOptions options;
    options.gameId = kContent;
    options.contentId = kContent;
    options.path = path(QStringLiteral("game"));
    options.env = QStringLiteral("live");
    options.targetVersion = QStringLiteral("A");

    relayclient::RelayClient client;
    const auto fetchrelay
        = client.start(QStringLiteral("unshare"), hidden(prefix + QStringLiteral("/bin/fetchrelay"),
                                                         client.signedArguments(options)));
    ASSERT_TRUE(fetchrelay);
    ForkedProgramGuard guard(*fetchrelay);
    ASSERT_TRUE(client.waitForCode(8, 90s)) << "no state 8";
    EXPECT_EQ(fetchrelay::testsupport::treeOf(options.path),
              fetchrelay::testsupport::treeOf(content.tree(kContent, QStringLiteral("A"))));

    client.sendCommand(kContent, 3);
    ASSERT_TRUE(fetchrelay->waitForFinished(20000));
    EXPECT_EQ(fetchrelay->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fetchrelay->exitCode(), 0);
}

} // namespace
