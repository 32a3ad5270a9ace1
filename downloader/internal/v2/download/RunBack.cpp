/*
 * Works out from the touched names what a repair has to build and what has to be deleted. Both
 * functions compare whole strings with the manifest's entry names, so touched names must be
 * written the same way. The first walks the manifest and looks up touched names; the second walks
 * the touched names and looks up manifest entries.
 */
#include "RunBack.h"

#include "FileFailure.h"

#include "FileOperate.h"
#include "SafePath.h"
#include "base/log/Log.h"

#include <set>

namespace fetchrelay::download {

std::vector<std::string> runBackRepairFiles(const common::Manifests &target,
                                            const std::vector<std::string> &touched)
{
    const std::set<std::string> names(touched.begin(), touched.end());
    std::vector<std::string> files;
    for (const common::Manifest &entry : target.Files) {
        if (entry.IsDir())
            continue;
        // The entry itself, or one of the folders above it, was touched.
        for (std::string name = entry.Name;;) {
            // With "data/maps" touched, "data/maps/a.bin" is tried first, then "data/maps", which
            // matches. Cutting at the slash keeps "data/maps2/a.bin" out, and the break lists an
            // entry once even if several of its parents were touched.
            if (names.count(name)) {
                files.push_back(entry.Name);
                break;
            }
            const std::string::size_type slash = name.rfind('/');
            if (slash == std::string::npos)
                break;
            name.resize(slash);
        }
    }
    return files;
}

void removeFilesTheTargetLacks(const EngineSettings &settings, const std::string &gamePath,
                               const common::Manifests &target,
                               const std::vector<std::string> &touched)
{
    std::set<std::string> known;
    for (const common::Manifest &entry : target.Files)
        known.insert(entry.Name);
    for (const std::string &name : touched) {
        if (known.count(name))
            continue;
        Result<std::string> path = common::SafeJoin(gamePath, name);
        if (!path.ok()) {
            FR_LOG.withError(path.error()).error("[run back] name outside the game folder:", name);
            continue;
        }
        const Error err = common::RemoveAll(path.value());
        // A path that is already gone counts as removed, so a name listed twice does not fail.
        if (err && !common::IsNotExist(err))
            panicFileError(settings, err, "remove file of abandoned update", path.value(), "", 204);
        FR_LOG.info("[run back] removed file of the abandoned update:", path.value());
    }
}

} // namespace fetchrelay::download
