// The disk-space check of a run: how much room the rest of the job needs (the files still to
// build, and in an update the chunks still to fetch), whether the volume of the game folder can
// hold it, and whether an update has room enough to build two large files at once.
#pragma once

#include "EngineSettings.h"

#include "FileOperate.h"
#include "Manifest.h"

#include <string>

namespace fetchrelay::download {

class DownloadState;
class PatchStateManager;

struct DiskSpaceServices
{
    EngineSettings &settings;
    DownloadState &downloadState;
    const PatchStateManager &psm;
    std::string gamePath;
    std::string stagePath;
    common::FileOperator &ops = common::fileOperator();
};

// The need is the files of `cm`'s New and DiffNew lists that the patch state neither lists as
// downloaded nor as being built, plus a 150th of their stage sizes as a margin; in an update
// (not the direct build mode) only the files the build worker groups would build at once count,
// together with the chunk bytes still to fetch. The need is stored as the engine's current need.
// Room is the volume's free bytes (none when they cannot be read) plus the stage folder entry's
// own size (0 for a folder). Too little room: state 7, then the disk-full failure 206 with the
// need. Otherwise true when the room left exceeds the second-largest file by the spare room a
// second build worker needs.
bool checkDiskSizeEnough(const common::CompareManifest &cm, const DiskSpaceServices &services);

} // namespace fetchrelay::download
