// The game process model: a game's folders and executables, the download sizes and install
// space, the uninstall file lists, and the signals by which the game pages follow a game.
#pragma once

#include "Model.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct DownloadFileEntry;
struct GameOwnedPath;

class GameStateModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 4;
    using DlcSizes = std::vector<std::pair<int, std::int64_t>>;

    void init() override;
    void uninit() override {}

    // ---- folders and executables ----
    QString getGameInstallDir(int gameId);
    void setGameInstallDir(int gameId, const QString &folder);
    // Absolute and native; empty when no start path is stored.
    QString getGameExePath(int gameId);
    QString getGameExeDir(int gameId);
    // The game's own executable: the start executable, or for a game started through a
    // launcher the catalogue's path inside the install folder.
    QString resolveGameExePath(int gameId);
    QString gameWorkingDir(int gameId);
    bool isDirectStartGame(int gameId);

    // ---- sizes before a download (answers through the game library's signals) ----
    void fetchAndDownloadGame(int gameId);
    void fetchGameSize(int gameId);
    void fetchGameResource(int gameId);

    // ---- install space ----
    std::int64_t getK204RequiredSpace(int gameId);
    std::int64_t installedDlcSize(int gameId, const DlcSizes &sizes);
    std::int64_t getNeededSpace(int gameId, const QString &packageName);
    std::int64_t getRequiredInstallSpace(int gameId, const QString &packageName);
    bool isSizeEnoughForInstall(int gameId, const QString &path, const QString &packageName);

    // ---- uninstall preparation ----
    // Writes the version's file list and the game's owned paths into the game's list folder,
    // then calls back with true; false when the request failed or a list could not be written.
    void requestGameInfoForUninstall(int gameId, std::function<void(bool)> callback);
    // The folder of the game's uninstall lists (the client's "game" data folder, then the id).
    static QString uninstallListFolder(int gameId);

    void resetGameKeepInstallPath(int gameId);

signals:
    void sigUpdateStatus(int gameId, int status);
    // A request about the game ended without starting anything: its button returns to rest.
    void sigResetGameStatus(int gameId);
    void sigRetryUpdate(int gameId);
    void sigNuboAppUninstallFinished(int gameId);

private:
    int downloadGameId(int gameId);
    // Asks for the game's build and keeps its sizes; `answer` gets whether a build came back.
    void requestBuildSizes(int gameId, std::function<void(bool hasBuild)> answer);
    bool hasBuildSize(int gameId) const;

    static bool writeUninstallFileList(int gameId, const std::string &version,
                                       const std::vector<DownloadFileEntry> &files);
    static bool writeUninstallPatchList(int gameId, const std::string &version,
                                        const std::vector<GameOwnedPath> &paths);

    mutable std::mutex m_sizesMutex;
    std::map<int, std::int64_t> m_buildSizes;
    std::map<int, DlcSizes> m_dlcSizes;
};
