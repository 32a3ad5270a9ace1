/*
 * Gives the process a desktop identity: one function passes Qt the desktop-file name, the other
 * writes the entry of that name and makes it the handler of the zorvagames scheme. Both use the
 * same id constant, so the name set in Qt matches the file on disk. The entry is written only when
 * its content differs, while the scheme handler is set on each call that gets that far.
 */
#include "AppUserModel.h"

#include "DesktopEntry.h"
#include "File.h"
#include "FileNames.h"
#include "RegTool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <spdlog/spdlog.h>

#include <cerrno>

namespace Util::AppIdentity {
namespace {

const QString kAppUserModelId = QStringLiteral("Orlimar.ZorvaGames");
constexpr int kProgramsFolder = 2; // CSIDL_PROGRAMS

} // namespace

void setProcessAppUserModelId()
{
    QGuiApplication::setDesktopFileName(kAppUserModelId);
    SPDLOG_INFO("SetCurrentProcessExplicitAppUserModelID ok");
}

void applyRelaunchCommand(WId window)
{
    // The handle is only tested for null; the entry does not depend on which window is passed.
    if (!window)
        return;
    const QString installFolder = RegTool::getDaskInstalledPath();
    if (installFolder.isEmpty()) {
        SPDLOG_WARN("applyRelaunchCommand: daskPath empty, skip");
        return;
    }
    platform::DesktopEntry entry;
    entry.name = QStringLiteral("ZorvaGames");
    entry.command = QStringList{
        QDir::cleanPath(installFolder + QLatin1Char('/')
                        + platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe")))};
    entry.fieldCode = QStringLiteral("%u");
    entry.mimeTypes = QStringList{QStringLiteral("x-scheme-handler/zorvagames")};

    const QString folder = File::specialFolderPath(kProgramsFolder);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(kAppUserModelId + QStringLiteral(".desktop"));
    QFile existing(path);
    // A missing or unreadable file fails open(), which counts as changed and leads to a write;
    // readAll() runs only after a successful open.
    const bool unchanged = existing.open(QIODevice::ReadOnly)
                           && existing.readAll() == platform::desktopEntryText(entry);
    if (!unchanged && platform::writeDesktopEntry(path, entry) != QFileDevice::NoError) {
        SPDLOG_WARN("IPropertyStore::Commit failed, hr=0x{:08X}", static_cast<unsigned>(errno));
        return;
    }
    // Links of the platform's scheme go to the launcher.
    if (const auto error = platform::setDefaultSchemeHandler(
            QStringLiteral("zorvagames"), kAppUserModelId + QStringLiteral(".desktop"));
        error != QFileDevice::NoError) {
        SPDLOG_WARN("applyRelaunchCommand: scheme handler not set, error {}", int(error));
        return;
    }
    SPDLOG_INFO("applyRelaunchCommand ok");
}

} // namespace Util::AppIdentity
