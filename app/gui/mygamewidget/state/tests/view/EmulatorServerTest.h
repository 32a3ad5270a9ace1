// The emulator tests over the local server as well: its library list names games 7 and 8 with
// their account tickets, and a test may bring the stand-in emulator up with both games' apps
// installed, or have game 7 run in it.
#pragma once

#include "StateEmulatorTest.h"

#include "DevServer.h"
#include "http.h"

constexpr int kOther = 8;
constexpr char kTicket[] = "tk-7-secret";

class EmulatorServerTest : public StateEmulatorTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StateEmulatorTest::SetUp());
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_TRUE(HTTP::globalInit());
        storeEntry(kOther, QStringLiteral("\"app_type\": 3, \"extend_data\": "
                                          "{\"nubo_game_pkg_name\": \"pkg.eight\"}"));
        // The library's list names both games and holds the account ticket of each.
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body
            = QByteArray(R"({"code":200,"msg":"ok","data":[)")
              + R"({"app_id":7,"app_type":3,"display_name":"Seven Seas","game_id":")" + kTicket
              + R"("},)"
              + R"({"app_id":8,"app_type":3,"display_name":"Eighth Tide","game_id":"tk-8"}]})";
        server.script("GET", "/app/v1/game_library/app/brief_list", reply);
        bool listed = false;
        games()->getInstalledGameListBrief(0, 0, [&](ModelResult, auto) { listed = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, 20000));
        ASSERT_EQ(games()->getSavedAccountTicket(kGame), kTicket);
        games()->setNuboLaunchIdentity(kGame, "g7");
    }

    // The emulator as a start finds it: its uninstaller, and the stand-in, whose player is up with
    // both games' apps installed.
    std::unique_ptr<RuvoStubControl> presentEmulator()
    {
        const char apps[] = R"([{"packageName":"pkg.seven"},{"packageName":"pkg.eight"}])";
        auto stub = loadEmulator({{"launch_finished", {{"code", 0}, {"status3", "before"}}},
                                  {"installed_apps", apps},
                                  {"active_package", "pkg.other"}});
        QFile uninstaller(emulatorFolder() + "/" + platform::programFileName("uninstall.exe"));
        uninstaller.open(QIODevice::WriteOnly);
        uninstaller.write("x");
        uninstaller.close();
        EXPECT_EQ(NuboManager::getInstance().launchPlayerAsync(), 0);
        stub->drain();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !stub->callsOf("getInstalledApps").empty(); }, 20000));
        stub->drain();
        EXPECT_TRUE(NuboManager::getInstance().isPlayerLaunched());
        return stub;
    }

    // Game 7 launched through the bridge and reported running by the emulator.
    void runSeven(RuvoStubControl &stub)
    {
        NuboManager::getInstance().launchAppAsync(kGame, "pkg.seven", "", "", false);
        stub.drain();
        stub.script({{"events", {{{"kind", "app_launch"}, {"package", "pkg.seven"}}}}});
        stub.drain();
        ASSERT_TRUE(
            QTest::qWaitFor([] { return NuboManager::getInstance().isGameRunning(); }, 20000));
    }

    DevServer server;
};
