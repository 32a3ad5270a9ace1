// The download state and patch state of one run, kept under `root`.
#pragma once

#include "DownloadState.h"
#include "PatchState.h"

#include <memory>
#include <string>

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

} // namespace fetchrelay::download
