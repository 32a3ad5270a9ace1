/*
 * Checks an update package against its detached signature and runs it as a child process, turning
 * each way this can end into an Outcome. The run goes through gates in a fixed order: name,
 * signature fetch, open, verification, and only then execution. The file is opened once, and that
 * one descriptor is carried from the check to the exec, so the path is not looked up again in
 * between.
 */
#include "PackageInstaller.h"

#include "http.h"
#include "security/PackageSignature.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace update {
namespace {

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Closes the descriptor when it goes.
struct Descriptor
{
    int fd;
    // A failed open leaves -1 here, which must not be passed to close.
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

PackageInstaller::PackageInstaller(QString downloadFolder, QString fileName, QString packageUrl)
    : m_downloadFolder(std::move(downloadFolder))
    , m_fileName(std::move(fileName))
    , m_packageUrl(std::move(packageUrl))
{}

PackageInstaller::Outcome PackageInstaller::refuse(const QString &reason) const
{
    SPDLOG_ERROR("[upgrade] package check failed: {}", reason.toStdString());
    return Refused;
}

bool PackageInstaller::nameIsTheDownloadsName() const
{
    // Decoding comes before the comparison, so an address ending in "app%201.run" matches the name
    // "app 1.run". An address that strict parsing rejects yields an empty name, which isPlainName
    // has already ruled out.
    return isPlainName(m_fileName)
           && QUrl(m_packageUrl, QUrl::StrictMode).fileName(QUrl::FullyDecoded) == m_fileName;
}

PackageInstaller::Outcome PackageInstaller::run() const
{
    if (!nameIsTheDownloadsName())
        return refuse(QStringLiteral("the file name \"%1\" is not the last part of the address")
                          .arg(m_fileName));
    const QString path
        = QDir::toNativeSeparators(QDir(m_downloadFolder).absoluteFilePath(m_fileName));

    const QUrl signatureUrl = PackageSignature::signatureUrl(QUrl(m_packageUrl, QUrl::StrictMode));
    std::string signature;
    HTTP http;
    if (!http.get(signatureUrl.toString(QUrl::FullyEncoded).toStdString(), {}, signature))
        return refuse(QStringLiteral("the signature cannot be fetched: %1")
                          .arg(QString::fromStdString(http.getErrorMessage())));
    // A completed transfer can still carry an error page as its body, so the status is checked
    // separately.
    if (http.getResponseCode() != 200)
        return refuse(
            QStringLiteral("the signature is answered with status %1").arg(http.getResponseCode()));

    // O_NOFOLLOW makes the open fail if the last path component is a symbolic link.
    const Descriptor package{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (package.fd < 0)
        return refuse(QStringLiteral("cannot open %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    QString reason;
    if (!PackageSignature::verifyPackage(package.fd, QByteArray::fromStdString(signature), &reason))
        return refuse(reason);
    return execute(package.fd, path);
}

PackageInstaller::Outcome PackageInstaller::execute(int fd, const QString &path) const
{
    const std::string shown = path.toStdString();
    struct stat status
    {
    };
    // The mask drops the file type and keeps the permission bits, so 0644 becomes 0744.
    if (::fstat(fd, &status) != 0 || ::fchmod(fd, (status.st_mode & 07777) | S_IXUSR) != 0) {
        SPDLOG_ERROR("[upgrade] ShellExecuteExW failed, path={}, error={}", shown, errno);
        return NotStarted;
    }
    // The child runs the checked file through its descriptor; an exec failure comes back through
    // the pipe, which closes on a successful exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        SPDLOG_ERROR("[upgrade] ShellExecuteExW failed, path={}, error={}", shown, errno);
        return NotStarted;
    }
    // These strings are built before the fork because allocating memory in the child is not
    // async-signal-safe.
    const std::string program = "/proc/self/fd/" + std::to_string(fd);
    char argument[] = "/verysilent";
    std::string argv0 = shown;
    char *const argv[] = {argv0.data(), argument, nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on. The descriptor must reach the program: an
        // interpreter opens a script by that name.
        ::fcntl(fd, F_SETFD, 0);
        ::execve(program.c_str(), argv, environ);
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    // Saved at once, since the close below may overwrite errno. That close also matters for the
    // read: while the parent held a write end, end of file would never arrive.
    const int forkError = errno;
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        SPDLOG_ERROR("[upgrade] ShellExecuteExW failed, path={}, error={}", shown, forkError);
        return NotStarted;
    }
    int execError = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // A successful exec closes the pipe unwritten, so read returns 0; a full int means the exec
    // failed.
    const bool execFailed = got == sizeof execError;
    if (!execFailed)
        SPDLOG_INFO("[upgrade] installer started: {}", shown);
    // The child is reaped even after a failed exec, so no zombie remains.
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // Decided by the pipe rather than by exit code 127, which an installer could return itself;
    // that case ends as Failed.
    if (execFailed) {
        SPDLOG_ERROR("[upgrade] ShellExecuteExW failed, path={}, error={}", shown, execError);
        return NotStarted;
    }
    if (WIFSIGNALED(waitStatus)) {
        SPDLOG_INFO("[upgrade] installer exited, signal={}", WTERMSIG(waitStatus));
        return Failed;
    }
    // The exit code is only meaningful once death by signal is excluded. An installer's own code 3
    // becomes Failed, so it cannot pass for Refused.
    const int code = WEXITSTATUS(waitStatus);
    SPDLOG_INFO("[upgrade] installer exited, code={}", code);
    return code == 0 ? Finished : Failed;
}

} // namespace update
