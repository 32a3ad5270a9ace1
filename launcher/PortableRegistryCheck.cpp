/*
 * Checks whether the settings store fits the folder the launcher runs from and, if not, runs the
 * PortableInit program found beside it. The store fits when the recorded install path of the
 * current game has the same parent as the launcher's folder, so moving the whole tree elsewhere
 * breaks the match. Folder paths are passed around with their trailing slash, and names are
 * appended directly. Failures are logged and end the check; the caller learns nothing of them, and
 * the store is not read again after the run.
 */
#include "PortableRegistryCheck.h"

#include "FileNames.h"
#include "ProcFiles.h"
#include "SettingsStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <spdlog/spdlog.h>

namespace launcher {
namespace {

constexpr int kMaxPathCharacters = 260;
// "InstallPath" of at most 520 bytes of UTF-16 with its terminator, at least 3 bytes.
constexpr int kMaxInstallPathCharacters = 259;

// Takes off one slash at most, so "/a/" and "/a" become equal, while "/" becomes empty.
QString withoutTrailingSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

// A group "exists" when it holds a value.
bool groupExists(const settings::SettingsStore &store, const QString &group)
{
    // beginGroup() shifts the keys of later calls on the same QSettings, so endGroup() has to
    // follow before the lambda returns. allKeys() also lists nested groups: "game" counts as
    // present when only game/12/InstallPath is set.
    return store.locked([&](QSettings &settings) {
        if (!group.isEmpty())
            settings.beginGroup(group);
        const bool holds = !settings.allKeys().isEmpty();
        if (!group.isEmpty())
            settings.endGroup();
        return holds;
    });
}

} // namespace

QString getLauncherDirectory()
{
    const QString program = platform::procfs::readLink(QStringLiteral("/proc/self/exe"));
    // An unreadable link and a path of 260 or more UTF-16 units both give an empty folder, which
    // makes the caller skip the check.
    if (program.isEmpty() || program.size() >= kMaxPathCharacters)
        return {};
    return program.left(program.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentDirectory(const QString &path)
{
    // Without trimming, a folder that ends in a slash would be its own parent. "/opt/z/launcher/"
    // gives "/opt/z/", "/opt" gives "/", and both "/" and a name without a slash give an empty
    // string.
    const QString trimmed = withoutTrailingSlash(path);
    const int slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : trimmed.left(slash + 1);
}

bool isSamePath(const QString &a, const QString &b)
{
    // Compares text alone, ignoring case: links and ".." are not resolved, so two spellings of one
    // folder can count as different.
    return withoutTrailingSlash(a).compare(withoutTrailingSlash(b), Qt::CaseInsensitive) == 0;
}

void PortableRegistryCheck::checkAndInitPortableRegistry() const
{
    const QString folder = getLauncherDirectory();
    if (folder.isEmpty()) {
        SPDLOG_WARN("portable registry check: failed to get launcher directory, skip");
        return;
    }
    if (isPortableRegistryInitialized(folder))
        return;
    SPDLOG_INFO("portable registry check: registry missing or path mismatch, launching PortableInit");
    const QString program = findPortableInitExe(folder);
    if (program.isEmpty()) {
        SPDLOG_WARN("PortableInit.exe not found, skip portable registry init");
        return;
    }
    runPortableInit(program);
}

bool PortableRegistryCheck::isPortableRegistryInitialized(const QString &launcherFolder) const
{
    // A fresh store: the client writes it from another process.
    const settings::SettingsStore store;
    // The tests go from the whole store down to a single value, so the log names the first level
    // that is missing.
    if (!groupExists(store, {})) {
        SPDLOG_INFO("portable registry check: registry key missing");
        return false;
    }
    if (!groupExists(store, QStringLiteral("game"))) {
        SPDLOG_INFO("portable registry check: game subkey missing");
        return false;
    }
    if (!groupExists(store, QStringLiteral("setting/channel"))) {
        SPDLOG_INFO("portable registry check: setting\\channel subkey missing");
        return false;
    }
    const QVariant gameId = store.value(QStringLiteral("setting/channel/gameid"));
    // The limit counts UTF-8 bytes, not characters: an id of 100 three-byte characters has 300
    // bytes and is refused.
    if (!gameId.isValid() || gameId.toString().toUtf8().size() > 255) {
        SPDLOG_INFO("portable registry check: channel\\gameid subkey missing");
        return false;
    }
    const QString game = QStringLiteral("game/") + gameId.toString();
    if (!groupExists(store, game)) {
        SPDLOG_INFO("portable registry check: cannot open game\\{} subkey",
                    gameId.toString().toStdString());
        return false;
    }
    const QVariant installPath = store.value(game + QStringLiteral("/InstallPath"));
    const QString path = installPath.toString();
    // The stored type is tested as well, because toString() would also turn a number into text and
    // let it pass.
    if (installPath.type() != QVariant::String || path.isEmpty()
        || path.size() > kMaxInstallPathCharacters) {
        SPDLOG_INFO("portable registry check: InstallPath value missing or invalid");
        return false;
    }
    // With InstallPath "/data/z/game" and the launcher in "/data/z/launcher/" both parents are
    // "/data/z/". Once the tree is moved to "/mnt/z/", the launcher's side changes, the recorded
    // one does not, and PortableInit is run.
    const QString registryParent = parentDirectory(path);
    const QString launcherParent = parentDirectory(launcherFolder);
    if (registryParent.isEmpty() || launcherParent.isEmpty()) {
        SPDLOG_WARN("portable registry check: cannot resolve parent directories");
        return false;
    }
    if (isSamePath(registryParent, launcherParent))
        return true;
    SPDLOG_INFO("portable registry check: InstallPath parent mismatch, registry={}, launcher={}",
                registryParent.toStdString(), launcherParent.toStdString());
    return false;
}

QString PortableRegistryCheck::findPortableInitExe(const QString &launcherFolder) const
{
    const QString path = launcherFolder + platform::programFileName(QStringLiteral("PortableInit.exe"));
    return QFileInfo::exists(path) ? path : QString();
}

bool PortableRegistryCheck::runPortableInit(const QString &path) const
{
    QProcess process;
    process.setProgram(path);
    process.setArguments({QStringLiteral("--force-init")});
    process.setWorkingDirectory(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    // The child writes straight to the launcher's own output and error streams, so nothing has to
    // be read from the QProcess.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer elapsed;
    elapsed.start();
    process.start();
    if (!process.waitForStarted()) {
        SPDLOG_ERROR("portable registry check: ShellExecuteExW failed, error={}",
                     process.errorString().toStdString());
        return false;
    }
    // Blocks the calling thread until the program ends, for m_boundMs at most.
    if (!process.waitForFinished(m_boundMs)) {
        SPDLOG_ERROR("portable registry check: PortableInit timed out after {}ms, terminating",
                     m_boundMs);
        process.kill();
        // kill() does not wait for the end; this does, without a limit, so that the child is gone
        // before its QProcess is destroyed.
        process.waitForFinished(-1);
        return false;
    }
    // After a crash the exit code means nothing, so -1 stands in for it and the run counts as
    // failed.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (code == 0) {
        SPDLOG_INFO("portable registry check: PortableInit completed successfully, exitCode=0, "
                    "elapsed={}ms",
                    elapsed.elapsed());
        return true;
    }
    SPDLOG_WARN("portable registry check: PortableInit exited with code={}, elapsed={}ms", code,
                elapsed.elapsed());
    return false;
}

} // namespace launcher
