// Stand-in for ShellExecuteEx with the "runas" verb: starting a program with elevated rights;
// and for ShellExecuteW with the default verb: opening a file (`shellOpen`).
//
// A Linux desktop has no elevation prompt for a user's program, and nothing the platform starts
// this way needs more than the user's rights: the program starts as the user, with an argument
// list (no command line to split, so each argument arrives as exactly one). The codes of the
// Windows call are kept: 0 started, 2 ERROR_FILE_NOT_FOUND, 5 ERROR_ACCESS_DENIED (not
// executable), 1223 ERROR_CANCELLED (the user refused), which only a fake gives.
//
// `shellOpen` starts an executable file detached, with its parameters split as a command line
// (QProcess::splitCommand) and never through a shell; anything else (a document, a folder) goes
// to the desktop's opener, xdg-open, as one argument. Codes: 0 started or handed to the opener,
// 2 the file does not exist, 5 it could not be started.
//
// `openUrl` hands a web address to xdg-open, detached, as one argument: only an http or https
// address with a host (87 ERROR_INVALID_PARAMETER otherwise, nothing started); 0 handed, 5 the
// opener could not be started.
//
// Two forms of the elevated start: a detached start, and one that keeps the process (SEE_MASK_NOCLOSEPROCESS). The
// kept process is the client's child through the job layer's starter, leading a process group of
// its own; it is not a job member, so it does not die with the client. Whoever holds its handle
// waits for it and reaps it.
#pragma once

#include "ProcessWideLayer.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace platform {

class StartedChild;

constexpr int kStartedElevated = 0;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidParameter = 87;
constexpr int kErrorCancelled = 1223;

class LinuxShellLayer;

class ShellLayer : public ProcessWideLayer<ShellLayer, LinuxShellLayer>
{
public:
    virtual ~ShellLayer() = default;

    // Starts `program` with `arguments` in `workingFolder`, detached; one of the codes above.
    virtual int startElevated(const QString &program, const QStringList &arguments,
                              const QString &workingFolder)
        = 0;

    // The same start, keeping the process: on 0 `process` holds the started child (the caller
    // waits for it); on any other code it is left null. An empty `workingFolder` is the client's
    // current folder.
    virtual int startElevatedKept(const QString &program, const QStringList &arguments,
                                  const QString &workingFolder,
                                  std::unique_ptr<StartedChild> &process)
        = 0;

    // Opens `file` (an absolute path) as described above; an empty `workDir` is the client's
    // current folder.
    virtual int shellOpen(const QString &file, const QString &params, const QString &workDir) = 0;

    virtual int openUrl(const QString &address) = 0;
};

class LinuxShellLayer : public ShellLayer
{
public:
    int startElevated(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;
    int startElevatedKept(const QString &program, const QStringList &arguments,
                          const QString &workingFolder,
                          std::unique_ptr<StartedChild> &process) override;
    int shellOpen(const QString &file, const QString &params, const QString &workDir) override;
    int openUrl(const QString &address) override;
};

// For tests of the callers: answers every start of either form with one code and starts nothing;
// records the programs it was asked to start, the files it was asked to open and the addresses.
class ScriptedShellLayer : public ShellLayer
{
public:
    struct Open
    {
        QString file;
        QString params;
        QString workDir;
    };

    explicit ScriptedShellLayer(int code) : m_code(code) {}

    QStringList programs() const;
    QList<Open> opens() const;
    QStringList urls() const;

    int startElevated(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;
    int startElevatedKept(const QString &program, const QStringList &arguments,
                          const QString &workingFolder,
                          std::unique_ptr<StartedChild> &process) override;
    int shellOpen(const QString &file, const QString &params, const QString &workDir) override;
    int openUrl(const QString &address) override;

private:
    const int m_code;
    mutable std::mutex m_mutex;
    QStringList m_programs;
    QList<Open> m_opens;
    QStringList m_urls;
};

} // namespace platform
