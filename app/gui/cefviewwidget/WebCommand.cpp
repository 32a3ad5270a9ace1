#include "WebCommand.h"

#include "ConfinedPath.h"
#include "GameStateModel.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "ShellLayer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <spdlog/spdlog.h>

#include <optional>

namespace {

const QString kScheme = QStringLiteral("zorvagame://");
const QString kOpenDefaultBrowser = QStringLiteral("zorvagame://open_default_browser?");
const QString kOpenNativeFile = QStringLiteral("zorvagame://open_native_file?");
const QString kOpenGameFile = QStringLiteral("zorvagame://open_game_file?");

bool refuse(const QString &url, const std::string &reason)
{
    SPDLOG_WARN("[cef][game] web command refused ({}): {}", reason, url.toStdString());
    return true;
}

class CommandQuery
{
public:
    explicit CommandQuery(const QString &url)
        : m_query(QUrl(url, QUrl::TolerantMode).query())
    {
    }

    // The value as the query decodes it.
    QString value(const QString &key) const { return m_query.queryItemValue(key); }
    // The value decoded once more, for values the page encodes as URL components.
    QString decoded(const QString &key) const
    {
        return QUrl::fromPercentEncoding(value(key).toUtf8());
    }

private:
    QUrlQuery m_query;
};

// `name` joined under `folder` and resolved (links followed), when the result exists inside the
// resolved folder (or is the folder itself when `allowFolder`).
std::optional<QString> insideFolder(const QString &folder, const QString &name, bool allowFolder,
                                    std::string &reason)
{
    const auto joined = Util::SafeJoin(folder.toStdString(), name.toStdString(), &reason);
    if (!joined)
        return std::nullopt;
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    const QString resolved = QFileInfo(QString::fromStdString(*joined)).canonicalFilePath();
    if (resolved.isEmpty()) {
        reason = "not found";
        return std::nullopt;
    }
    if (!resolved.startsWith(resolvedFolder + '/') && !(allowFolder && resolved == resolvedFolder)) {
        reason = "outside the install folder";
        return std::nullopt;
    }
    return resolved;
}

bool openGameFile(const QString &url, const CommandQuery &query)
{
    const int gameId = query.value("gameid").toInt();
    const QString params = query.value("params");
    const QString workingDir = query.value("working_dir");
    const QString subpath = query.decoded("subpath");

    const QString installDir =
        ModelProvider::getModel<GameStateModel>()->getGameInstallDir(gameId);
    if (installDir.isEmpty())
        return refuse(url, "game " + std::to_string(gameId) + " is not installed");
    std::string reason;
    const auto file = insideFolder(installDir, subpath, false, reason);
    if (!file)
        return refuse(url, "subpath: " + reason);
    QString folder = QFileInfo(*file).absolutePath();
    if (!workingDir.isEmpty()) {
        const auto working = insideFolder(installDir, workingDir, true, reason);
        if (!working)
            return refuse(url, "working_dir: " + reason);
        folder = *working;
    }
    const int code = platform::ShellLayer::instance()->shellOpen(file.value(), params, folder);
    SPDLOG_INFO("[cef][game] open_game_file {} in {}: {}", file->toStdString(),
                folder.toStdString(), code);
    return true;
}

bool openNativeFile(const QString &url, const CommandQuery &query)
{
    const QString path = query.decoded("path");
    const QString params = query.value("params");
    if (!QDir::isAbsolutePath(path))
        return refuse(url, "path is not absolute");
    if (!QFileInfo::exists(path))
        return refuse(url, "path does not exist");
    const int code = platform::ShellLayer::instance()->shellOpen(path, params, QString());
    SPDLOG_INFO("[cef][game] open_native_file {}: {}", path.toStdString(), code);
    return true;
}

} // namespace

bool handleWebCommand(const QString &url, bool fromTrustedMainFrame)
{
    if (!url.startsWith(kScheme))
        return false;
    const bool known = url.startsWith(kOpenDefaultBrowser) || url.startsWith(kOpenNativeFile)
                       || url.startsWith(kOpenGameFile);
    if (!known)
        return false;
    if (!fromTrustedMainFrame)
        return refuse(url, "not from a trusted main frame");

    const CommandQuery query(url);
    if (url.startsWith(kOpenDefaultBrowser)) {
        // Anything but an http or https address is refused, with a warning, by the link opener.
        Util::openExternalLink(QUrl::fromUserInput(query.decoded("url")));
        return true;
    }
    if (url.startsWith(kOpenNativeFile))
        return openNativeFile(url, query);
    return openGameFile(url, query);
}
