// Web commands: links of the platform's URL scheme, or bare game parameters, that reach the
// client on its command line or from the start-up launcher. The parser keeps the last command's
// query pairs and game parameters so that the code acting on a command can read single
// parameters afterwards. It never acts on a command itself.
#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

namespace webcmd {

// The vocabulary of web commands, shared by every reader.
inline const QString kScheme = QStringLiteral("zorvagames");
inline const QString kHostMyGame = QStringLiteral("mygame");
inline const QString kHostStore = QStringLiteral("store");
inline const QString kHostUninstall = QStringLiteral("uninstall");
inline const QString kKeyGameId = QStringLiteral("gameId");
inline const QString kKeyJumpType = QStringLiteral("jumpType");
inline const QString kKeyState = QStringLiteral("state");
inline const QString kKeyCode = QStringLiteral("code");
inline const QString kKeyAutoRun = QStringLiteral("autoRun");
inline const QString kKeyLaunchChannel = QStringLiteral("launchChannel");
inline const QString kKeyStartParams = QStringLiteral("start_params");
inline const QString kKeyTargetApp = QStringLiteral("target_app");
inline const QString kParamGameStart = QStringLiteral("--gamestart");
inline const QString kParamPtr = QStringLiteral("--ptr");
inline const QString kParamServerType = QStringLiteral("--serverType");

class TiskelWebCommand : public QObject
{
    Q_OBJECT

public:
    // The process-wide parser, created on first use (thread-safe).
    static TiskelWebCommand *instance();

    // Replaces the kept pairs with the link's query pairs (both key and value needed; a later key
    // wins); true when the query gave at least one pair. A busy lock drops the update (still
    // true, logged "Failed to get lock.").
    bool onWebCmdProc(QString cmdLine);
    // The link's host; empty when it has none.
    QString getHostName(QString cmdLine);
    // Keeps the link's game parameters; true when it had any.
    bool parseGameCmd(QString cmdLine);
    // Reads the kept game parameters: false unless they hold "--gamestart" and are at least 11
    // bytes long; "--ptr" sets `isPtr`; the word after the first "--serverType" becomes
    // `serverType`. Outputs are written only on success.
    bool parseParams(bool &isPtr, QString &serverType);
    // A kept pair's value; false when it is absent or the lock is busy.
    bool readString(QString key, QString &value);
    // A kept pair's value read as a decimal int (leading blanks and sign accepted, trailing text
    // ignored); false, logged, when it is not a number or out of range.
    bool readInt(QString key, int &value);

signals:
    void sigJumpToGame(int gameId, int jumpType);

private:
    QMutex m_mutex;
    QHash<QByteArray, QByteArray> m_params;
    QByteArray m_gameParams;
};

} // namespace webcmd

// Percent-decodes `text`, then decodes it from Base64.
QByteArray decodeBase64Param(const QString &text);
