// Drives the bus peer (zgbuspeer) from a test: starts it, reads its lines, ends it.
#pragma once

#include "zgbus.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

class BusPeer
{
public:
    // Starts the peer with `arguments`; its standard error (the bus's log) is merged into the
    // lines read here.
    explicit BusPeer(const QStringList &arguments);
    // The same, run from `program` (a copy of the peer placed where a test needs it).
    BusPeer(const QString &program, const QStringList &arguments);
    ~BusPeer();
    BusPeer(const BusPeer &) = delete;
    BusPeer &operator=(const BusPeer &) = delete;

    // The handles of the "ready" line, in the order of the peer's --window options; empty when
    // the peer failed or did not get ready within the time.
    QList<zg_hwnd> ready(int timeoutMs = 10000);
    // The next line not returned before that begins with `prefix`; empty after the time.
    QString waitForLine(const QString &prefix, int timeoutMs = 10000);
    // True once some line (read or not) contains `text`.
    bool waitForText(const QString &text, int timeoutMs = 10000);
    // Every line so far that begins with `prefix`.
    QStringList lines(const QString &prefix) const;
    QStringList allLines() const { return m_lines; }

    // The peer's process id, kept after it exited.
    qint64 pid() const { return m_pid; }
    bool waitForExit(int timeoutMs = 10000);
    int exitCode() const { return m_process.exitCode(); }
    void kill();
    void terminate();

    static QString program();

private:
    bool readMore(int timeoutMs);

    QProcess m_process;
    qint64 m_pid = 0;
    QStringList m_lines;
    int m_cursor = 0;
    QByteArray m_partial;
};

// The peer as a game's patcher (its patcher mode): a copy of the program at `path` (folders made)
// that follows `scenario`, one step a line. False when the copy cannot be placed.
bool placePatcher(const QString &path, const QStringList &scenario);
// The lines the patcher at `path` recorded so far, over all its starts.
QStringList patcherRecord(const QString &path);

// The value of `key` in a peer line such as "message hwnd=5 msg=0xc ..."; empty when absent.
QString peerField(const QString &line, const QString &key);
