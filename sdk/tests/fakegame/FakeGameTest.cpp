// The library as a game sees it: loaded with dlopen beside the system SQLite, driven through
// the exported facade only, its results pumped on the game's thread.
#include "fake_game.h"
#include "tolv_library.h"

#include "DevServer.h"
#include "LogRecords.h"
#include "Sandbox.h"
#include "SystemSqlite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace {

constexpr const char kUnloaded[] = "Unloaded B27RepairGamesSDK, failed to checkRepairStatus()";

// The system SQLite, loaded globally before any test runs.
const SystemSqlite g_systemSqlite;

// The names of the dynamic symbols that `file` defines.
std::set<std::string> DefinedDynamicSymbols(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto *header = reinterpret_cast<const Elf64_Ehdr *>(bytes.data());
    const auto *sections = reinterpret_cast<const Elf64_Shdr *>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        const char *strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        const auto *symbols = reinterpret_cast<const Elf64_Sym *>(bytes.data() + sections[i].sh_offset);
        const std::size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (std::size_t s = 1; s < count; ++s) {
            if (symbols[s].st_shndx != SHN_UNDEF)
                names.insert(strings + symbols[s].st_name);
        }
    }
    return names;
}

std::string ConfigValue(const char *key)
{
    QFile file(QString::fromStdString(builtConfigFile()));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toString().toStdString();
}

int Mode(const QString &file)
{
    struct stat info {};
    return ::stat(file.toLocal8Bit().constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

bool Contains(const std::vector<std::string> &lines, const std::string &text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return line.find(text) != std::string::npos; });
}

class FakeGameTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_systemSqlite.loaded());
        ASSERT_TRUE(QDir().mkpath(path("game")));
        ASSERT_TRUE(QDir().mkpath(path("data")));
        clearLoggedLines();
    }
    // The game releases the library when it is done, as a game does: each case's copy stays
    // loaded, and an initialised one would go on working beside the next case's.
    void TearDown() override
    {
        if (library && library->loaded())
            library->Release_Interface();
    }

    // Loads the library (with the repair stand-in of `repair_version`, if any, and the
    // configuration file `config`) and initialises it as `game_id` with the data folder, level
    // 16 and the fake game's log hook.
    void start(const std::string &repair_version = {}, const std::string &config = builtConfigFile(),
               const char *game_id = "123")
    {
        if (!repair_version.empty()) {
            ASSERT_TRUE(copyRepairStandIn(repair_version, gameFolder()));
        }
        library = std::make_unique<TolvLibrary>(gameFolder(), config);
        ASSERT_TRUE(library->loaded()) << library->error();
        const std::string data = dataFolder();
        library->SetOption("tolv_option_data_path", data.c_str());
        const int level = 16;
        library->SetOption("tolv_option_plog_level", &level);
        facade = library->Create_Interface();
        library->SetLogHook(facade, &recordLogLine);
        library->SetMCountConfig(facade, "abc");
        ASSERT_EQ(library->init(facade, game_id, "udid-1", &game, 0), 1);
    }

    bool pumpUntil(const std::function<bool()> &done)
    {
        return ::pumpUntil([this](int ms) { library->PumpMessages(ms); }, done);
    }

    std::string gameFolder() const { return path("game").toStdString(); }
    std::string dataFolder() const { return path("data").toStdString(); }

    // A stand-in's scripting functions, from the copy the library loaded.
    template<typename Function>
    Function stub(const char *name, const char *file = "libZorvaGamesRepairGameSDK.so") const
    {
        void *handle = ::dlopen((gameFolder() + "/" + file).c_str(),
                                RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        return handle ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
    }

    // A copy of the library cannot be unloaded, and what was pending at its release may still
    // report to the callback object: like a game's, it lives as long as the process.
    FakeGame &game = *new FakeGame;
    std::unique_ptr<TolvLibrary> library;
    Tolv::CTolv_Interface *facade = nullptr;
};

} // namespace

TEST(FakeGameExports, TheExportTableIsExactlyTheFacadeTable)
{
    std::set<std::string> facade;
    for (const FacadeMember &member : facadeMembers())
        facade.insert(member.mangled);
    EXPECT_EQ(DefinedDynamicSymbols(builtLibraryFile()), facade);
}

TEST_F(FakeGameTest, InitMakesTheKeyedDatabaseTheLogAndTheFirstRecord)
{
    start();
    EXPECT_TRUE(game.callsOf(25).empty()) << "records arrive only through PumpMessages";

    const QString db = path("data/123-64-tolv.db");
    ASSERT_TRUE(QFile::exists(db));
    EXPECT_EQ(g_systemSqlite.firstStatement(db.toStdString()), SQLITE_NOTADB);
    EXPECT_EQ(Mode(path("data/tolv-db.key")), 0600);
    // Every file the library makes is the player's own.
    for (const char *made : {"data/123-64-tolv.db", "data/UI_Click.wav", "data/UI_Alert.wav"})
        EXPECT_EQ(Mode(path(made)), 0600) << made;

    // init's requests (on the net thread) may record "server_api" first.
    const auto skinRecord = [&]() -> std::optional<SlotCall> {
        for (const SlotCall &call : game.callsOf(25)) {
            if (!call.arguments.empty() && call.arguments[0] == "load_skin")
                return call;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(pumpUntil([&] { return skinRecord().has_value(); }));
    const SlotCall record = *skinRecord();
    EXPECT_EQ(record.thread, std::this_thread::get_id());
    ASSERT_EQ(record.arguments.size(), 4u);
    EXPECT_EQ(record.arguments[0], "load_skin");
    const QJsonObject data =
        QJsonDocument::fromJson(QByteArray::fromStdString(record.arguments[1])).object();
    EXPECT_EQ(data.value("app_ver").toString(), "c4.17.2");
    EXPECT_EQ(data.value("game_id").toString(), "123");
    EXPECT_EQ(data.value("udid").toString(), "udid-1");
    EXPECT_EQ(data.value("user_id").toString(), "");
    EXPECT_EQ(data.value("transaction_id").toString(), "abc1");
    EXPECT_EQ(record.arguments[1].back(), '\n');
    EXPECT_EQ(record.arguments[2], "false");
    EXPECT_EQ(record.arguments[3], "true");

    const std::string initLine =
        "Init,gameId[123],deviceUniqueId[udid-1],channel[channel],jfGameId[jf],isDebug[0]\r\n";
    const std::vector<std::string> hooked = loggedLines();
    EXPECT_EQ(std::count(hooked.begin(), hooked.end(), initLine), 1) << "once, without prefix";

    const std::string logFile = path("data/123-tolv2.log").toStdString();
    EXPECT_TRUE(pumpUntil([&] {
        return Contains(readLogFile(logFile, ConfigValue("tolv/log/key")), initLine);
    })) << "the log file deciphers with the configured key";
    EXPECT_EQ(Mode(QString::fromStdString(logFile)), 0600);
}

TEST_F(FakeGameTest, RepairWithoutTheLibraryReportsAndLoadsAgainOnTheNextCall)
{
    start();
    EXPECT_FALSE(library->CheckRepairStatus(facade, 5));
    std::vector<SlotCall> reports = game.callsOf(28);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].arguments, (std::vector<std::string>{"0", "-1", kUnloaded}));
    EXPECT_EQ(reports[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(library->MarkContentCorrupt(facade, 1, "a/b"));

    ASSERT_TRUE(copyRepairStandIn("1.0.0.0", gameFolder()));
    EXPECT_TRUE(library->CheckRepairStatus(facade, 5));
    reports = game.callsOf(28);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].arguments, (std::vector<std::string>{"1", "0", ""}));
    EXPECT_TRUE(library->MarkContentCorrupt(facade, 1, "a/b"));
    EXPECT_EQ(stub<int (*)()>("repairStubLastType")(), 1);
    EXPECT_STREQ(stub<const char *(*)()>("repairStubLastPath")(), "a/b");
    EXPECT_FALSE(Contains(loggedLines(), "< build version"));
}

TEST_F(FakeGameTest, AnOlderRepairLibraryWarnsAndAnswersFromItsOwnThread)
{
    start("0.9.0.0");
    EXPECT_EQ(stub<int (*)(const char *)>("repairStubCount"), nullptr)
        << "not loaded before the first call";

    EXPECT_TRUE(library->CheckRepairStatus(facade, 1));
    const std::vector<std::string> hooked = loggedLines();
    EXPECT_EQ(std::count(hooked.begin(), hooked.end(),
                         std::string("Current ZorvaGamesRepairGamesSDK version 0.9.0.0 < build "
                                     "version 1.0.0.0\r\n")),
              1);
    stub<void (*)(bool, int, const char *, bool)>("repairStubScript")(false, 7, "broken", true);
    EXPECT_TRUE(library->CheckRepairStatus(facade, 2));
    ASSERT_TRUE(pumpUntil([&] { return game.callsOf(28).size() == 2; }));
    const SlotCall answer = game.callsOf(28)[1];
    EXPECT_EQ(answer.arguments, (std::vector<std::string>{"0", "7", "broken"}));
    EXPECT_NE(answer.thread, std::this_thread::get_id()) << "on the repair library's thread";
    EXPECT_EQ(stub<int (*)(const char *)>("repairStubCount")("GetInstance"), 1);
    EXPECT_EQ(stub<int (*)(const char *)>("repairStubCount")("checkRepairStatus"), 2);
    stub<void (*)()>("repairStubReset")();
}

TEST_F(FakeGameTest, AStorePurchaseWithoutThePayLibraryBesideLogsAndTheGameHearsNothing)
{
    const std::string decoy = std::string(PAY_DECOY_FOLDER) + "/libOrlimar.Kiv.Pay.so";
    ASSERT_TRUE(std::filesystem::exists(decoy));
    ASSERT_NE(std::string(std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH") : "")
                  .find(PAY_DECOY_FOLDER),
              std::string::npos);
    start();
    library->DaskPayPurchase(facade, "p");
    EXPECT_TRUE(Contains(loggedLines(), "Cannot pay by Dask"));
    EXPECT_TRUE(game.callsOf(16).empty());
    EXPECT_EQ(::dlopen(decoy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the library on LD_LIBRARY_PATH is never loaded";
}

TEST_F(FakeGameTest, AnOlderPayLibraryWarnsOnEveryPurchaseAndIsUsed)
{
    start();
    ASSERT_TRUE(copyPayStandIn("0.0.0.9", gameFolder()));
    library->DaskPayPurchase(facade, nullptr);
    const auto script = stub<int (*)(const char *)>("kivPayStubScript", "libOrlimar.Kiv.Pay.so");
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script(R"({"purchase":"success"})"), 0);
    library->DaskPayPurchase(facade, "p-2");
    ASSERT_TRUE(pumpUntil([&] { return game.callsOf(16).size() == 1; }));
    EXPECT_EQ(game.callsOf(16)[0].arguments, (std::vector<std::string>{"true", ""}));
    const std::vector<std::string> hooked = loggedLines();
    EXPECT_EQ(std::count(hooked.begin(), hooked.end(),
                         std::string("Current DaskPay SDK version 0.0.0.9 < build version "
                                     "0.0.0.10\r\n")),
              2);
    EXPECT_FALSE(Contains(hooked, "Cannot pay by Dask"));
    const std::string record =
        stub<const char *(*)()>("kivPayStubRecord", "libOrlimar.Kiv.Pay.so")();
    EXPECT_NE(record.find(R"("purchases":["","p-2"])"), std::string::npos) << record;
    stub<void (*)()>("kivPayStubReset", "libOrlimar.Kiv.Pay.so")();
}

TEST_F(FakeGameTest, InitAgainAfterReleaseReopensTheSameDatabase)
{
    start();
    const QString db = path("data/123-64-tolv.db");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &before), 0);
    library->Release_Interface();
    clearLoggedLines();
    // The release forgets the data folder with the other parameters; the game gives it again.
    const std::string data = dataFolder();
    library->SetOption("tolv_option_data_path", data.c_str());
    facade = library->Create_Interface();
    ASSERT_EQ(library->init(facade, "123", "udid-1", &game, 0), 1);
    const std::vector<std::string> hooked = loggedLines();
    EXPECT_FALSE(Contains(hooked, "InitDb failed")) << "the kept key opens the kept file";
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same database file, not a new one";
    const QString defaultFolderDb =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Orlimar/Tolv/123-64-tolv.db");
    EXPECT_FALSE(QFile::exists(defaultFolderDb)) << "no second database in the default folder";
    EXPECT_FALSE(Contains(hooked, "Duplicate init"));
    // Each init records "load_skin" once, the second one after the release included.
    const auto skinRecords = [&] {
        const std::vector<SlotCall> records = game.callsOf(25);
        return std::count_if(records.begin(), records.end(),
                             [](const SlotCall &call) { return call.arguments[0] == "load_skin"; });
    };
    ASSERT_TRUE(pumpUntil([&] { return skinRecords() == 2; })) << "posting to the UI thread works again";
}

// The user centre needs a signed-in player, and no member of the facade signs one in yet: the
// game's call over its window turns to the login (or, for a game from the store, only logs), and
// no window opens and nothing reaches the game.
TEST_F(FakeGameTest, UserCenterOverTheGameWindowWithoutASignedInPlayer)
{
    start();
    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr)
        << "init made the widget application the game's thread runs";
    QWidget gameWindow;
    gameWindow.resize(1024, 768);
    gameWindow.show();
    const std::uintptr_t handle = gameWindow.winId();
    library->SetOption("tolv_option_parent_hwnd", &handle);

    // A game of the store gets nothing; any other game gets the login window (the last case, as
    // the window stays open).
    const std::pair<bool, const char *> cases[] = {
        {true, "call UserCenter without any user logged and is from dask store, not login\r\n"},
        {false, "call UserCenter without any user logged, call login instead\r\n"},
    };
    for (const auto &[fromStore, line] : cases) {
        SCOPED_TRACE(fromStore);
        library->SetOption("tolv_option_from_dask_store", &fromStore);
        clearLoggedLines();
        library->UserCenter(facade, 1, 0);
        library->PumpMessages(0);
        const std::vector<std::string> hooked = loggedLines();
        EXPECT_TRUE(Contains(hooked, "--- game call UserCenter. params : EnableParent[1] style[0]"));
        EXPECT_EQ(std::count(hooked.begin(), hooked.end(), std::string(line)), 1);
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool loginOpened = std::any_of(windows.begin(), windows.end(), [](QWidget *w) {
            return w->windowTitle() == QStringLiteral("登录");
        });
        EXPECT_EQ(loginOpened, !fromStore);
        EXPECT_TRUE(game.callsOf(15).empty());
    }
}

// The silent sign-in as a game calls it against the account role: without the pay library
// beside the account library the game hears 7; once it is there, the next call binds it and the
// platform's ticket signs the role's player in, reported on the game's thread.
TEST_F(FakeGameTest, QuaylightLoginSignsThePlatformsPlayerIn)
{
    DevServer server;
    ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns,tolv")}))
        << server.errorString().toStdString();
    server.writeTolvConfig(path("tolv.json"));
    start({}, path("tolv.json").toStdString(), "12");

    library->QuaylightLogin(facade);
    ASSERT_TRUE(pumpUntil([&] { return game.callsOf(1).size() == 1; }));
    EXPECT_EQ(game.callsOf(1)[0].arguments[0], "7");
    EXPECT_TRUE(Contains(loggedLines(), "QuayLight sdk load fail"));

    ASSERT_TRUE(copyPayStandIn("0.0.0.10", gameFolder()));
    void *pay = ::dlopen((gameFolder() + "/libOrlimar.Kiv.Pay.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pay, nullptr) << ::dlerror();
    const auto script = reinterpret_cast<int (*)(const char *)>(::dlsym(pay, "kivPayStubScript"));
    const QString ticket = server.command({{QStringLiteral("cmd"), QStringLiteral("tolv.ticket")}})
                               .value(QStringLiteral("ticket"))
                               .toString();
    const QByteArray answer = QJsonDocument(QJsonObject{{QStringLiteral("ticket"), ticket},
                                                        {QStringLiteral("own_thread"), true}})
                                  .toJson(QJsonDocument::Compact);
    ASSERT_EQ(script(answer.constData()), 0);

    library->QuaylightLogin(facade);
    ASSERT_TRUE(pumpUntil([&] { return game.callsOf(1).size() == 2; }));
    const SlotCall signedIn = game.callsOf(1)[1];
    EXPECT_EQ(signedIn.thread, std::this_thread::get_id());
    const QJsonArray tokens = server.command({{QStringLiteral("cmd"), QStringLiteral("tolv.tokens")},
                                              {QStringLiteral("user_id"), QStringLiteral("1001")}})
                                  .value(QStringLiteral("tokens"))
                                  .toArray();
    ASSERT_EQ(tokens.size(), 1);
    // code, uid, token, login mode, platform, nickname, channel
    EXPECT_EQ(signedIn.arguments,
              (std::vector<std::string>{"0", "1001",
                                        tokens[0].toObject().value("token").toString().toStdString(),
                                        "6", "<null>", "Player One", "tolv"}));
    reinterpret_cast<void (*)()>(::dlsym(pay, "kivPayStubReset"))();
    ::dlclose(pay);
}

TEST_F(FakeGameTest, AGameThatExitsWhileInitialisedExitsCleanly)
{
    QProcess game;
    game.start(QStringLiteral(FAKEGAME_EXIT_PROGRAM), {path("game"), path("data")});
    ASSERT_TRUE(game.waitForFinished(60000)) << "the game hangs at exit";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
}

TEST_F(FakeGameTest, WithoutADisplayInitFailsAndTheGameRunsOn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(FAKEGAME_EXIT_PROGRAM), {path("game"), path("data")});
    ASSERT_TRUE(game.waitForFinished(60000)) << "the game hangs";
    const std::string errors = game.readAllStandardError().toStdString();
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(game.exitCode(), 4) << "init reports its failure: " << errors;
}
