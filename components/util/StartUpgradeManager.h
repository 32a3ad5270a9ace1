// Hands the client over to its self-updater: copies the updater with what it needs out of the
// installation folder into the client's own "update" folder, then starts that copy with the
// update's data and ends the client's process.
#pragma once

#include <QString>

#include <string>

namespace StartUpgradeManager {

// True when the updater and its files are in the update folder. Needs a non-empty package
// address and a known installation folder; the updater is taken from the installation folder,
// else from the folder of the recorded installer version below it. Failures are logged.
bool prepareUpgrade(const std::string &packageUrl);

// Starts the prepared updater with five arguments (the latest version, the tip in Base64, the
// package checksum, address and file name) in the installation folder, then ends the process
// with code 0 without any further clean-up. Returns false, logged, when it could not start it.
bool startUpgradeApp(const std::string &latest, const std::string &upgradeTip,
                     const std::string &packageMd5, const std::string &upgradeUrl,
                     const std::string &fileName);

// Copies the updater, aria2c and the toolkit's "platforms" and "iconengines" plug-in folders
// from `sourceFolder`, and the data file of the service settings in use, into the update folder,
// replacing what is there. Stops at the first
// failure (a missing file included) with false. A missing plug-in folder gives an empty one.
bool copyUpdaterFiles(const QString &sourceFolder);

// Copies the folder tree `source` into `target` (created, one level) with Util::copyTree,
// replacing files of the same name when `overwrite`. Hidden entries are left out; links are
// copied as links. Stops at the first failure. A missing source copies nothing.
bool copyFolderRecursively(const QString &source, const QString &target, bool overwrite);

} // namespace StartUpgradeManager
