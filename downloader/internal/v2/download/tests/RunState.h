// The download state and patch state of one run, kept under `root`, and the fixture of the engine
// tests that run one.
#pragma once

#include "DownloadState.h"
#include "PatchState.h"

#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace fetchrelay::download {

struct RunState
{
    RunState(const ContextPtr &ctx, const std::string &root, EngineSettings &settings, Clock &clock)
        : state(std::make_unique<DownloadState>(settings, root + "/dl", 70, "B", 7, clock))
        , psm(PatchStateManager::newPatchStateManager(
              ctx, PatchStateManager::Services{*state, settings, clock, 70}, root + "/dl/patch", 0))
    {
        state->SetPatchStateManager(psm);
    }

    std::unique_ptr<DownloadState> state;
    std::shared_ptr<PatchStateManager> psm;
};

// The log, a fake clock, the engine settings, a cancellable context and one run's states under
// the test's home.
class EngineRunTest : public ::testing::Test
{
protected:
    EngineRunTest() { std::tie(ctx, cancel) = WithCancel(Context::background()); }

    LogCapture log;
    FakeClock clock;
    EngineSettings settings;
    ContextPtr ctx;
    CancelFunc cancel;
    const std::string home = std::getenv("HOME");
    RunState run{Context::background(), home, settings, clock};
};

} // namespace fetchrelay::download
