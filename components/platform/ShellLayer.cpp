#include "ShellLayer.h"

#include "ChildStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cerrno>

namespace platform {
namespace {

// The codes of a start that never got as far as the program: 0 when it may be started.
int checkStartable(const QString &program)
{
    const QFileInfo file(program);
    if (!file.isFile())
        return kErrorFileNotFound;
    if (!file.isExecutable())
        return kErrorAccessDenied;
    return kStartedElevated;
}

} // namespace

int LinuxShellLayer::startElevated(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    if (const int code = checkStartable(program); code != kStartedElevated)
        return code;
    return QProcess::startDetached(program, arguments, workingFolder) ? kStartedElevated
                                                                      : kErrorAccessDenied;
}

int LinuxShellLayer::startElevatedKept(const QString &program, const QStringList &arguments,
                                       const QString &workingFolder,
                                       std::unique_ptr<StartedChild> &process)
{
    process.reset();
    if (const int code = checkStartable(program); code != kStartedElevated)
        return code;
    StartRequest request;
    request.program = QFileInfo(program).absoluteFilePath();
    request.arguments = arguments;
    request.workingDirectory = workingFolder;
    int error = 0;
    process = ChildStarter::instance()->start(request, &error);
    if (process)
        return kStartedElevated;
    return error == ENOENT || error == ENOTDIR ? kErrorFileNotFound : kErrorAccessDenied;
}

int LinuxShellLayer::shellOpen(const QString &file, const QString &params, const QString &workDir)
{
    const QFileInfo target(file);
    if (!target.exists())
        return kErrorFileNotFound;
    bool started = false;
    if (target.isFile() && target.isExecutable()) {
        started = QProcess::startDetached(target.absoluteFilePath(), QProcess::splitCommand(params),
                                          workDir);
    } else {
        // An absolute path never starts with "-", so the opener cannot take it for an option.
        started = QProcess::startDetached(QStringLiteral("xdg-open"), {target.absoluteFilePath()},
                                          workDir);
    }
    return started ? kStartedElevated : kErrorAccessDenied;
}

int LinuxShellLayer::openUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return kErrorInvalidParameter;
    // An address that begins with a scheme never begins with "-".
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)})
               ? kStartedElevated
               : kErrorAccessDenied;
}

QStringList ScriptedShellLayer::urls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_urls;
}

int ScriptedShellLayer::openUrl(const QString &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_urls.append(address);
    return m_code;
}

QStringList ScriptedShellLayer::programs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_programs;
}

int ScriptedShellLayer::startElevated(const QString &program, const QStringList &,
                                      const QString &)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_programs.append(program);
    return m_code;
}

QList<ScriptedShellLayer::Open> ScriptedShellLayer::opens() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opens;
}

int ScriptedShellLayer::shellOpen(const QString &file, const QString &params,
                                  const QString &workDir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opens.append({file, params, workDir});
    return m_code;
}

int ScriptedShellLayer::startElevatedKept(const QString &program, const QStringList &arguments,
                                          const QString &workingFolder,
                                          std::unique_ptr<StartedChild> &process)
{
    process.reset();
    return startElevated(program, arguments, workingFolder);
}

} // namespace platform
