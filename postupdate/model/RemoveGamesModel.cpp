/*
 * Removes the files of installed games and ends the process when the last removal is over.
 * handle() walks the repository's games; removeGame() either deletes the whole folder on the pool
 * or first fetches two lists of paths from the web API and deletes by them. A started removal is
 * announced by sigStart and closed by sigEnd, which add and take away its id in m_pending under
 * m_mutex. init() has to run before handle(), because without its connections no removal is
 * counted and the last one would not end the process.
 */
#include "model/RemoveGamesModel.h"

#include "core/LogicRequest.h"
#include "core/ProcessEnd.h"
#include "model/RepositoryModel.h"

#include "ConfinedPath.h"
#include "Directories.h"
#include "File.h"
#include "ListedRemoval.h"
#include "ModelProvider.h"
#include "Runner.h"
#include "UninstallFolderGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <spdlog/spdlog.h>

#include <set>
#include <string>
#include <vector>

namespace postupdate {
namespace {

const std::set<int> kKeptGames{37, 92, 101};
const std::set<int> kWholeFolderGames{36, 49, 51};
// Games without a listed removal. Of these, the ones also in kWholeFolderGames (36, 49, 51) lose
// their whole folder; for 37, 69 and 101 removeGame() does nothing and returns false. An id put
// only in kWholeFolderGames would still be removed by lists.
const std::set<int> kNotListedGames{36, 37, 49, 51, 69, 101};

// The post-update program's lines of a listed removal.
class RemovalLog : public Util::ListedRemovalLog
{
public:
    explicit RemovalLog(int gameId)
        : m_gameId(gameId)
    {}

    void line(Line line, const QString &path) override
    {
        const std::string text = path.toStdString();
        switch (line) {
        case Line::MissingFolder:
            SPDLOG_INFO("Directory does not exist:{}", text);
            break;
        case Line::MissingFolderOnCleanup:
            SPDLOG_INFO("Directory does not exist: {}", text);
            break;
        case Line::FileName:
            SPDLOG_INFO("File Name:{}", text);
            break;
        case Line::FullPath:
            SPDLOG_INFO("Full Path: {}", text);
            break;
        case Line::RemovedFolder:
            SPDLOG_INFO("Removed empty directory:{}", text);
            break;
        case Line::FailedFolder:
            SPDLOG_WARN("Failed to remove directory: {}", text);
            break;
        }
    }

    void skipped(List list, const QString &entry, const QString &reason) override
    {
        SPDLOG_WARN("[rp] {} list entry {} of game {} skipped: {}",
                    list == List::Patch ? "patch" : "version", entry.toStdString(), m_gameId,
                    reason.toStdString());
    }

private:
    int m_gameId;
};

bool isGood(const ResponseBase &response)
{
    // Both levels must agree: an HTTP status of 200 with code 404 in the body sets ok but is not
    // good.
    return response.ok && response.code == 200;
}

// Writes the list once: an existing list is used again as it is. Entries that are empty or hold
// a line break or NUL would change the list's lines and are left out.
void writeList(int gameId, const QString &path, const std::vector<std::string> &entries)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const std::string &entry : entries) {
        // The length 3 is needed to get the NUL into the set, as a plain literal would end before
        // it. An entry such as "a\nb" would otherwise stand in the list as two paths, "a" and "b".
        if (entry.empty() || entry.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            SPDLOG_WARN("[rp] list entry of game {} left out: empty or a line break", gameId);
            continue;
        }
        out << QString::fromStdString(entry) << '\n';
    }
    // Must precede close(): the stream's destructor, which would otherwise flush the buffer, runs
    // only after the file is closed.
    out.flush();
    file.close();
}

QString listFolder(int gameId)
{
    return Util::File::writeLocation(Util::File::kGame) + QLatin1Char('/')
           + QString::number(gameId);
}

std::shared_ptr<RepositoryModel> repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

} // namespace

void RemoveGamesModel::init()
{
    // These automatic connections call the slot directly when the signal comes from the model's
    // own thread and queue it when it comes from a pool thread. With handle() running on the
    // model's thread, a start is counted at once, while a sigEnd from the pool waits for the event
    // loop, after handle() has gone through all games.
    connect(this, &RemoveGamesModel::sigStart, this, &RemoveGamesModel::onStart);
    connect(this, &RemoveGamesModel::sigEnd, this, &RemoveGamesModel::onEnd);
}

QString RemoveGamesModel::listPath(int gameId, const QString &version, const QString &suffix)
{
    const std::string name = QFile::encodeName(version + suffix).toStdString();
    // The version becomes a file name, so one that is empty, refused by ValidateName or holding a
    // separator gives an empty path. If accepted, version "1.2" of game 12 with suffix "_patch"
    // ends in "/12/1.2_patch".
    if (version.isEmpty() || !Util::ValidateName(name)
        || name.find_first_of("/\\") != std::string::npos)
        return {};
    return listFolder(gameId) + QLatin1Char('/') + version + suffix;
}

int RemoveGamesModel::handle()
{
    const auto repo = repository();
    bool started = false;
    for (const int gameId : repo ? repo->gameIds() : QList<int>()) {
        if (kKeptGames.count(gameId) || repo->isNuboGame(gameId))
            continue;
        // removeGame() stands on the left so that it runs for each game that gets here; the other
        // way round, || would skip it once one had started.
        started = removeGame(gameId) || started;
    }
    if (started)
        return 0;
    SPDLOG_INFO("[rp] no need to remove games");
    endProcess(0);
}

// True means that sigStart went out and the process must stay alive until the matching sigEnd. A
// listed game gives true even if its lists cannot be had, because that failure is reported through
// sigEnd too.
bool RemoveGamesModel::removeGame(int gameId)
{
    const auto repo = repository();
    if (!repo || repo->isNuboGame(gameId))
        return false;
    if (!kNotListedGames.count(gameId)) {
        requestGameInfoForUninstall(gameId, [this, gameId](bool versionList, bool patchList) {
            if (!versionList && !patchList) {
                emit sigEnd(gameId, false);
                return;
            }
            removeListed(gameId, versionList, patchList);
            SPDLOG_INFO("[rp] remove game {} succ with file by file", gameId);
            emit sigEnd(gameId, true);
        });
        return true;
    }
    if (!kWholeFolderGames.count(gameId))
        return false;
    const QString folder = repo->installPath(gameId);
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return false;
    emit sigStart(gameId);
    removeFolderInPool(gameId, folder);
    return true;
}

void RemoveGamesModel::removeFolderInPool(int gameId, const QString &folder)
{
    const auto repo = repository();
    UninstallFolderGuard::Protection protection;
    protection.defaultGamePath = repo ? repo->defaultGamePath() : QString();
    const std::weak_ptr<Model> weak = shared_from_this();
    Runner::runInThreadPool([this, weak, gameId, folder, protection] {
        // The strong reference lasts for the whole task, so `this` stays valid during a long
        // deletion.
        const auto self = weak.lock();
        if (!self)
            return;
        QString reason;
        if (!UninstallFolderGuard::mayRemove(folder, protection, &reason)) {
            SPDLOG_ERROR("[rp] remove game {} refused: install folder {} {}", gameId,
                         folder.toStdString(), reason.toStdString());
            // A refusal has to be reported too, or the id would stay in m_pending and the process
            // would not end.
            emit sigEnd(gameId, false);
            return;
        }
        const bool removed = Util::removeTree(folder);
        SPDLOG_INFO("[rp] remove game {} with recursively rm dir {} ret: {}", gameId,
                    folder.toStdString(), removed ? "true" : "false");
        emit sigEnd(gameId, removed);
    });
}

void RemoveGamesModel::removeListed(int gameId, bool versionList, bool patchList)
{
    const auto repo = repository();
    if (!repo)
        return;
    const QString version = repo->installedVersion(gameId);
    const QString install = repo->installPath(gameId);
    RemovalLog log(gameId);
    if (patchList)
        Util::ListedRemoval::removePatchListEntries(
            install, listPath(gameId, version, QStringLiteral("_patch")), log);
    if (versionList)
        Util::ListedRemoval::removeVersionListFiles(install, listPath(gameId, version, QString()),
                                                    log);
}

void RemoveGamesModel::failLater(int gameId, ListsReady ready)
{
    emit sigStart(gameId);
    // Answered from the pool instead of directly: a direct call would deliver sigEnd at once, find
    // m_pending empty after the first game and end the process before the others were tried.
    Runner::runInThreadPool([ready] { ready(false, false); });
}

void RemoveGamesModel::requestGameInfoForUninstall(int gameId, ListsReady ready)
{
    const auto repo = repository();
    const QString version = repo ? repo->installedVersion(gameId) : QString();
    if (version.isEmpty()) {
        SPDLOG_ERROR("[rp] target version is empty when request download_app for uninstalling, "
                     "something may by wrong");
        failLater(gameId, std::move(ready));
        return;
    }
    if (listPath(gameId, version, QString()).isEmpty()) {
        SPDLOG_ERROR("[rp] version {} of game {} names no list file of its own: nothing removed",
                     version.toStdString(), gameId);
        failLater(gameId, std::move(ready));
        return;
    }
    // repo cannot be null from here on, since a missing repository gave an empty version and
    // returned above.
    const QByteArray tags = repo->grayScaleTags(gameId);
    QByteArray dlcs = repo->targetDlcs(gameId);
    if (dlcs.isEmpty())
        dlcs = repo->dlcs(gameId);
    emit sigStart(gameId);

    const std::weak_ptr<Model> weak = shared_from_this();
    LogicRequest::getFileDistributionDownloadApp(
        gameId, version.toStdString(), tags.toStdString(), dlcs.toStdString(),
        [weak, gameId, version, ready](const GameDownloadInfoResp &info) {
            if (!weak.lock())
                return;
            if (!isGood(info)) {
                ready(false, false);
                return;
            }
            QDir().mkpath(listFolder(gameId));
            std::vector<std::string> files;
            for (const DownloadFileEntry &file : info.data.main_content.files)
                files.push_back(file.path);
            writeList(gameId, listPath(gameId, version, QString()), files);
            // Asked only after the first reply was good. If this second request fails, ready(true,
            // false) still lets the version list be worked off.
            LogicRequest::getGameLibraryApp(
                gameId, 1, [weak, gameId, version, ready](const InstalledGameResp &app) {
                    if (!weak.lock())
                        return;
                    if (!isGood(app)) {
                        ready(true, false);
                        return;
                    }
                    std::vector<std::string> owned;
                    for (const GameOwnedPath &path : app.data.game_owned_paths)
                        owned.push_back(path.path);
                    writeList(gameId, listPath(gameId, version, QStringLiteral("_patch")), owned);
                    ready(true, true);
                });
        });
}

void RemoveGamesModel::onStart(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An id is held at most once, so the single removeOne() in onEnd() clears it.
    if (m_pending.contains(gameId))
        return;
    m_pending.append(gameId);
    SPDLOG_INFO("will start remove game {}", gameId);
}

void RemoveGamesModel::onEnd(int gameId, bool /*isOk*/)
{
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.removeOne(gameId))
            SPDLOG_INFO("remove game {} end", gameId);
        done = m_pending.isEmpty();
    }
    // Outside the lock's block, because exit() does not unwind this frame and the mutex would stay
    // locked during the clean-up. With 12 and 13 pending, the end of 12 leaves 13 and the process
    // goes on; the end of 13 ends it, with 0 even if a removal failed.
    if (done) {
        SPDLOG_INFO("all games removed");
        endProcess(0);
    }
}

} // namespace postupdate
