/*
 * Looks the pid up in the process layer and compares name first, then location; the first mismatch
 * ends the check with a warning.
 */
#include "GameProcessCheck.h"

#include "ProcessLayer.h"

#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

bool isRecordedGameProcess(int gameId, quint32 pid, const QStringList &names,
                           const QString &installDir)
{
    const auto entry = pid > 0 ? platform::ProcessLayer::instance()->process(pid) : std::nullopt;
    if (!entry) {
        SPDLOG_WARN("[run] game {} recorded pid {} no longer runs, skipped", gameId, pid);
        return false;
    }
    if (!names.contains(entry->exeName, Qt::CaseInsensitive)) {
        SPDLOG_WARN("[run] game {} recorded pid {} now runs {}, skipped", gameId, pid,
                    entry->exeName.toStdString());
        return false;
    }
    if (!installDir.isEmpty()) {
        // Canonical paths have links and ".." resolved, so both sides compare by real location; a
        // path that does not exist gives an empty string and counts as a mismatch.
        const QString folder = QFileInfo(installDir).canonicalFilePath();
        const QString image = QFileInfo(entry->imagePath).canonicalFilePath();
        // The added slash keeps /games/ab/run from passing as inside /games/a.
        if (folder.isEmpty() || image.isEmpty()
            || !image.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive)) {
            SPDLOG_WARN("[run] game {} recorded pid {} runs {} outside {}, skipped", gameId, pid,
                        entry->imagePath.toStdString(), installDir.toStdString());
            return false;
        }
    }
    return true;
}
