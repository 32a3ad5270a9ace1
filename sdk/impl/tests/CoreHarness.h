// The core on a Qt event loop as the game's UI thread, with a sandbox data folder and a game
// that records its callbacks.
#pragma once

#include "ReleasedCore.h"
#include "fake_game.h"
#include "posted_message.h"
#include "qlog.h"
#include "tolv_imp.h"
#include "waitable_event.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

class CoreTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(path("data")));
        clearLoggedLines();
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        const int level = 16;
        core.SetOption("tolv_option_plog_level", &level);
        core.SetLogHook(&recordLogLine);
    }
    void TearDown() override { ReleaseForTheNextCase(core); }

    bool init(Tolv::ApiCallBack *callback)
    {
        return core.Init("123", "udid-1", "channel", "reserved", "jf", callback, 0);
    }
    static bool pump(const std::function<bool()> &done)
    {
        return pumpUntil([](int ms) { tkit::PumpPostedMessages(ms); }, done);
    }
    static bool logged(const std::string &text)
    {
        for (const std::string &line : loggedLines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The net thread's id, once every task posted to it before has run (0 when it does not run).
    std::uint32_t drainNetThread()
    {
        std::uint32_t id = 0;
        qbase::WaitableEvent done(false, false);
        if (!core.PostToNetThread([&] {
                id = qbase::CurrentThreadId();
                done.Signal();
            }))
            return 0;
        done.Wait();
        return id;
    }

    CTolvImp &core = CTolvImp::GetInstance();
    FakeGame game;
};
