/*
 * Moves the uninstaller's files from the running program's folder into the folder above it, then
 * ends the process with the result. Nothing moves unless both of the first two sources exist.
 * After that check the files are handled one at a time by rename, with an existing target first
 * renamed to its backup.
 */
#include "model/ReplaceQlibModel.h"

#include "core/ProcessEnd.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <spdlog/spdlog.h>

namespace postupdate {

void ReplaceQlibModel::handle()
{
    SPDLOG_INFO("[rp] to copy qib to parent path");
    QDir folder(QCoreApplication::applicationDirPath());
    const QStringList names{platform::programFileName(QStringLiteral("qlib.exe")),
                            QStringLiteral("qlib.msg"), QStringLiteral("qlib.dat")};
    // The full source paths are built before cdUp, which turns `folder` itself into the parent;
    // built later they would name the targets.
    QStringList sources;
    for (const QString &name : names)
        sources << folder.absoluteFilePath(name);
    if (!QFile::exists(sources[0]) || !QFile::exists(sources[1])) {
        SPDLOG_WARN("[rp] qib file not exist {}, or msg file not exist{}", sources[0].toStdString(),
                    sources[1].toStdString());
        endProcess(1);
    }
    if (!folder.cdUp()) {
        SPDLOG_WARN("[rp] cdup failed {}", folder.absolutePath().toStdString());
        endProcess(1);
    }
    bool replaced = true;
    // A failure does not stop the loop, so the later files are still tried. Index 2, "qlib.dat",
    // never changes the exit code: without that file the run still ends with 0.
    for (int i = 0; i < names.size(); ++i) {
        const bool ok = safeReplaceFile(sources[i], folder.absoluteFilePath(names[i]));
        if (i < 2)
            replaced = replaced && ok;
    }
    endProcess(replaced ? 0 : 1);
}

bool ReplaceQlibModel::safeReplaceFile(const QString &source, const QString &target)
{
    if (!QFile::exists(source))
        return false;
    if (QFile::exists(target)) {
        // A backup left by an earlier update is renewed: the rename below never overwrites it.
        const QString backup = target + QStringLiteral(".bak");
        if ((QFile::exists(backup) && !QFile::remove(backup)) || !QFile::rename(target, backup)) {
            SPDLOG_WARN("[rp] backup failed");
            return false;
        }
    } else {
        SPDLOG_WARN("[rp] file {} not exist, maybe some strange", target.toStdString());
    }
    SPDLOG_WARN("[rp] will rename file {}", source.toStdString());
    if (QFile::rename(source, target)) {
        SPDLOG_INFO("[rp] rename succ");
        return true;
    }
    SPDLOG_INFO("[rp] rename fail");
    return false;
}

} // namespace postupdate
