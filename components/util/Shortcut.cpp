#include "Shortcut.h"

#include "DesktopEntry.h"
#include "File.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <spdlog/spdlog.h>

namespace Util {
namespace {

// CSIDL_DESKTOP and CSIDL_PROGRAMS.
constexpr int kDesktopFolder = 0;
constexpr int kProgramsFolder = 2;

QString fitFileName(const QString &name)
{
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|]"));
    return platform::withoutControlCharacters(name).remove(unfit);
}

QString createdFolder(int csidl)
{
    const QString folder = File::specialFolderPath(csidl);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString createInternetLinkToDesktop(int gameId, const QString &iconFile, const QString &name,
                                    QString &startMenuPath)
{
    const QString fileName = fitFileName(name) + QStringLiteral(".desktop");
    const QString shortcut = QDir(createdFolder(kDesktopFolder)).filePath(fileName);
    const QString programsCopy = QDir(createdFolder(kProgramsFolder)).filePath(fileName);

    platform::DesktopEntry entry;
    entry.name = platform::withoutControlCharacters(name);
    entry.command = QStringList{QStringLiteral("xdg-open"),
                                QStringLiteral("zorvagames://mygame/?gameId=%1").arg(gameId)};
    entry.icon = platform::withoutControlCharacters(iconFile);
    entry.executable = true;
    // The write replaces an existing entry in one step, so a failed write leaves it as it was.
    const bool replacing = QFile::exists(shortcut);
    const QFileDevice::FileError error = platform::writeDesktopEntry(shortcut, entry);
    if (error == QFileDevice::OpenError) {
        SPDLOG_INFO("file open fail.{}", shortcut.toStdString());
        return {};
    }
    if (error != QFileDevice::NoError) {
        SPDLOG_INFO("rename fail.{} to {}", (shortcut + QStringLiteral(".XXXXXX")).toStdString(),
                    shortcut.toStdString());
        return {};
    }
    if (replacing)
        SPDLOG_INFO("remove exist file {} ret: {}", shortcut.toStdString(), true);
    SPDLOG_INFO("create shortcut success {}", shortcut.toStdString());

    if (QFile::exists(programsCopy)) {
        SPDLOG_INFO("startMenuFilePath exist.{}", programsCopy.toStdString());
    } else {
        SPDLOG_INFO("create startMenuFilePath.{}", programsCopy.toStdString());
        QFile::copy(shortcut, programsCopy);
    }
    startMenuPath = programsCopy;
    return shortcut;
}

void refreshDesktopListView() {}

void refreshDesktop() {}

void refreshNotificationArea() {}

} // namespace Util
