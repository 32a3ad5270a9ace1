// A run back to the installed version after an update that was abandoned once it had moved some
// of its files into the game folder: the folder is brought back by a repair of the installed
// version over the files the update touched.
#pragma once

#include "EngineSettings.h"

#include "Manifest.h"

#include <string>
#include <vector>

namespace fetchrelay::download {

// The target's files that a repair over `touched` (names with "/") must build: each file named
// there, and each file below a touched name that is a folder of the target.
std::vector<std::string> runBackRepairFiles(const common::Manifests &target,
                                            const std::vector<std::string> &touched);

// Removes from the game folder every touched name that the target has neither as a file nor as a
// folder (what the update added). A failure is code 204.
void removeFilesTheTargetLacks(const EngineSettings &settings, const std::string &gamePath,
                               const common::Manifests &target,
                               const std::vector<std::string> &touched);

} // namespace fetchrelay::download
