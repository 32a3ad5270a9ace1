// The final pass of a finished job: the built files still in the stage folder move over the game
// folder, the files the target no longer has are removed, and the stage and chunk folders go.
#pragma once

#include "EngineFiles.h"
#include "EngineSettings.h"

#include "FileManager.h"
#include "FileOperate.h"
#include "Manifest.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fetchrelay::download {

class PatchStateManager;

struct FinalMoveServices
{
    EngineSettings &settings;
    PatchStateManager &psm;
    std::string stagePath;
    std::string gamePath;
    // The app id under which an unreadable folder is reported.
    std::int64_t appId = 0;
    Clock &clock = Clock::real();
    common::FileOperator &ops = common::fileOperator();
};

class FinalMove
{
public:
    FinalMove(ContextPtr ctx, const FinalMoveServices &services);

    // Moves every staged file of New, then of DiffNew, into the game folder, then removes the
    // DeleteOld names that exist with exactly their letter case. A staged file of size 0 whose
    // entry is not empty is never moved: its marks leave the patch state, which is saved, and
    // the run ends with 205 so that the next run builds it again. A failed move or removal ends
    // the run with 205.
    void cleanFiles(const common::CompareManifest &cm);

private:
    void moveFiles(const std::vector<common::Manifest> &entries);
    void moveFile(const common::Manifest &entry);
    void deleteOldFiles(const std::vector<common::Manifest> &entries);
    std::string join(const std::string &folder, const std::string &name, const char *operation);

    ContextPtr m_ctx;
    FinalMoveServices m_services;
};

// Removes the stage folder and the chunk folder with everything in them; a failure other than
// "does not exist" ends the run with 204 naming the folder.
void removeDownloadFileDir(const common::FileManager &fm, const EngineSettings &settings,
                           common::FileOperator &ops = common::fileOperator());

} // namespace fetchrelay::download
