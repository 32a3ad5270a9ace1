// Locating an existing install: finds a game's downloader state file below a folder the player
// chose, checks that the folder may hold a game (making it writable through the launcher when it
// is not) and, once the player confirms, adopts it as the game's install.
#pragma once

#include "Model.h"

#include <QObject>
#include <QString>

#include <atomic>

struct ReadVersionResult
{
    QString version; // empty when none
    bool staged = false; // the version of a download still in progress
};

struct RepositionTarget
{
    int gameId = 0;
    QString statePath; // the msg of a successful sigFindFileNameFinish
};

class GameRepositionModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 42;

    void init() override {}
    void uninit() override {}

    // The state file's path relative to its game folder.
    static QString stateFilePattern(int gameId);
    // The game folder (with its trailing "/") of a state file that the search found: the path up
    // to the matched pattern, whatever its letter case. Empty when the pattern is not in it.
    static QString gameFolderOf(const QString &statePath, int gameId);

    // Runs on a pool thread. Ends with sigFindFileNameFinish (code 1 and the state file's absolute
    // path, or code 0 and a translated error), or silently after a cancel.
    void findFileName(int gameId, const QString &folder);
    // Runs on the GUI thread; ends with sigRepositionFinish (0 failed, 1 installed, 2 a download
    // in progress).
    void constructGameReg(const RepositionTarget &target);

    // Whether the state file's game folder may hold a game: neither a drive root nor a protected
    // folder itself.
    bool checkValidity(const QString &statePath, int gameId);
    // Runs the launcher with "--reRootPath=<folder>" and waits for it; true only when it exits
    // with 1 and the folder is writable afterwards.
    bool runLauncherToModifyPathPrivilege(const QString &folder, int gameId);
    // The version recorded in the state file for the game's stored app content id.
    ReadVersionResult readVersionCode(int gameId, const QString &statePath);

signals:
    void sigFileNameStart(int gameId);
    void sigFindFileNameFinish(int gameId, int code, QString msg);
    void sigRepositionStart(int gameId);
    void sigRepositionFinish(int gameId, int code);

public slots:
    void onCancel();

private:
    void adopt(int gameId, const QString &statePath, int replyCode);

    std::atomic<bool> m_cancel{false};
};
