#include "FileGui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace Util::File {

bool openInExplorer(const QString &path)
{
    SPDLOG_INFO("[openInExplorer] opening path: {}", path.toStdString());
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    SPDLOG_INFO("[openInExplorer] QDesktopServices::openUrl result: {}", opened);
    if (opened)
        return true;

    SPDLOG_WARN("[openInExplorer] openUrl failed, trying xdg-open fallback");
    // An absolute path never starts with "-", so xdg-open cannot take it for an option.
    const bool started
        = QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
    SPDLOG_WARN("[openInExplorer] xdg-open fallback result: {}", started);
    return started;
}

} // namespace Util::File
