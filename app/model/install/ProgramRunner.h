// Runs one program of a game's install, update or uninstall: the check before it may run, the
// elevated start that keeps the process, the bounded wait for its exit code and the collection of
// the children it leaves behind.
//
// Exit codes keep the Windows values the callers compare: 259 while the program still runs after
// the wait, 128 + the signal for a program ended by a signal, 0xFFFFFFFF when the code cannot be
// read. The runner holds the started process and reaps it itself.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct DownloadFileEntry;

namespace platform {
class StartedChild;
}

class ProgramRunner
{
public:
    static constexpr quint32 kStillRunning = 259;
    static constexpr quint32 kUnreadableCode = 0xFFFFFFFFu;
    static constexpr int kDefaultWaitMs = 60000;
    static constexpr int kMaxChildren = 100;

    // The codes that the start's refusal (1223) and not-found (2) answers turn into.
    struct FinishCodes
    {
        quint32 refused;
        quint32 notFound;
    };

    // Whether the program at `path` may run as game content: a regular file whose canonical path
    // lies inside the canonical `folder`, and, when `files` lists it (an entry with op other than
    // 3 whose path names the same file), whose XXH64 (else MD5, when the entry has one) matches.
    // A program that passes gets its owner's execute bit. Each refusal is logged with its reason.
    static bool checkProgram(const QString &path, const QString &folder,
                             const std::vector<DownloadFileEntry> &files);

    // `program` is an absolute path; `arguments` are passed one by one, without a shell.
    ProgramRunner(QString program, QStringList arguments, QString workingFolder = {});
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner &) = delete;
    ProgramRunner &operator=(const ProgramRunner &) = delete;

    // The shell layer's elevated start that keeps the process: 0 started, 2 not found, 5 not
    // executable, 1223 refused.
    int start();
    // The started program's process id; 0 when none was started.
    qint64 pid() const;
    // Waits at most `ms` milliseconds (-1: no limit) for the started program; its exit code, or
    // one of the codes above. kUnreadableCode when nothing was started.
    quint32 waitForExit(int ms = kDefaultWaitMs);
    // Once the program has ended: waits, without a limit, for each of its children that were
    // passed on to this process (a child subreaper): the processes of the program's own process
    // group whose parent is now this process, in ascending id order, at most kMaxChildren. Those
    // that had already ended are reaped and skipped. Their exit codes in that order.
    QList<quint32> waitForChildren();

    // start() and waitForExit(waitMs) in one: `codes.refused` for a refusal, `codes.notFound`
    // when the file is missing, else the wait's code (kUnreadableCode for any other failed start).
    // The start's own code goes to `startCode` when given.
    quint32 run(const FinishCodes &codes, int waitMs = kDefaultWaitMs, int *startCode = nullptr);

private:
    QString m_program;
    QStringList m_arguments;
    QString m_workingFolder;
    std::unique_ptr<platform::StartedChild> m_process;
};
