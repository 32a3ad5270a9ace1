#include "PlayerRoad.h"

#include "DevServer.h"
#include "SettingsStore.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process of `pidfd` has ended (a zombie counts as ended) or was never opened.
bool processEnded(int pidfd)
{
    pollfd ready{pidfd, POLLIN, 0};
    return pidfd < 0 || ::poll(&ready, 1, 0) != 0;
}

} // namespace

RoadClient::RoadClient()
{
    // Clients that outlive what started them (a launcher, a restart) come to this process, so
    // their exit is seen and their status read.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

RoadClient::~RoadClient()
{
    // Asked to end first, as the desktop's log-out would: a killed client can leave its settings
    // store's lock behind.
    if (m_pidfd >= 0)
        end();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool RoadClient::start(const QString &program, const QProcessEnvironment &environment,
                       const QString &outputFile)
{
    QFile emptied(outputFile);
    if (!emptied.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    emptied.close();
    m_file.setFileName(outputFile);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_watcher = std::make_unique<QFileSystemWatcher>(QStringList{outputFile});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(outputFile, QIODevice::Append);
    m_process.setProcessEnvironment(environment);
    m_process.start(program, QStringList());
    if (!m_process.waitForStarted())
        return false;
    watch(m_process.processId());
    m_started = true;
    return true;
}

void RoadClient::watch(qint64 pid)
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pid = pid;
    m_exitCode = -1;
    m_pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

bool RoadClient::follow(const QString &name, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    qint64 found = 0;
    while (!(found = runningProgram(name, m_pid))) {
        if (deadline.hasExpired())
            return false;
        waitForGrowth(int(deadline.remainingTime()));
        readOutput();
    }
    collectExit();
    watch(found);
    m_started = false;
    return true;
}

bool RoadClient::end()
{
    if (!running())
        return waitForExit();
    ::kill(pid_t(m_pid), SIGTERM);
    if (waitForExit(10000))
        return true;
    ::kill(pid_t(m_pid), SIGKILL);
    return waitForExit();
}

bool RoadClient::running() const
{
    return !processEnded(m_pidfd);
}

void RoadClient::readOutput()
{
    if (m_file.isOpen())
        m_output += m_file.readAll();
}

void RoadClient::waitForGrowth(int ms)
{
    if (m_file.size() > m_file.pos())
        return;
    QEventLoop loop;
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, &loop, &QEventLoop::quit);
    std::unique_ptr<QSocketNotifier> ending;
    if (running()) {
        ending = std::make_unique<QSocketNotifier>(m_pidfd, QSocketNotifier::Read);
        QObject::connect(ending.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(ms);
    if (m_file.size() > m_file.pos())
        return;
    loop.exec();
}

void RoadClient::collectExit()
{
    if (m_exitCode >= 0 || !processEnded(m_pidfd))
        return;
    if (m_started) {
        m_process.waitForFinished();
        if (m_process.exitStatus() == QProcess::NormalExit)
            m_exitCode = m_process.exitCode();
        return;
    }
    int status = 0;
    if (::waitpid(pid_t(m_pid), &status, 0) == m_pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
}

bool RoadClient::waitUntil(const std::function<bool()> &done, int boundMs, int recheckMs)
{
    const QDeadlineTimer deadline(boundMs);
    readOutput();
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        if (!running()) {
            readOutput();
            return done();
        }
        const int remaining = int(deadline.remainingTime());
        waitForGrowth(recheckMs > 0 ? std::min(recheckMs, remaining) : remaining);
        readOutput();
    }
    return true;
}

bool RoadClient::waitForText(const QString &text, int times, int boundMs)
{
    return waitUntil([&] { return count(text) >= times; }, boundMs);
}

bool RoadClient::waitForExit(int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (running()) {
        if (deadline.hasExpired())
            return false;
        waitForGrowth(int(deadline.remainingTime()));
        readOutput();
    }
    collectExit();
    readOutput();
    return true;
}

std::string RoadClient::tail(int bytes) const
{
    return m_output.right(bytes).toStdString();
}

QProcessEnvironment RoadScreen::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

bool RoadScreen::xdotool(const QStringList &arguments, QByteArray *output) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(30000))
        return false;
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

qulonglong RoadScreen::window(const QString &title, qint64 pid) const
{
    QByteArray found;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                  QStringLiteral("^%1$").arg(title)},
                 &found))
        return 0;
    return found.split('\n').value(0).trimmed().toULongLong();
}

QRect RoadScreen::geometry(qulonglong window) const
{
    QByteArray shell;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                  QString::number(window)},
                 &shell))
        return {};
    QRect area;
    for (const QByteArray &line : shell.split('\n')) {
        const int value = line.mid(line.indexOf('=') + 1).toInt();
        if (line.startsWith("X="))
            area.moveLeft(value);
        else if (line.startsWith("Y="))
            area.moveTop(value);
        else if (line.startsWith("WIDTH="))
            area.setWidth(value);
        else if (line.startsWith("HEIGHT="))
            area.setHeight(value);
    }
    return area;
}

bool RoadScreen::move(QPoint to) const
{
    return xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
}

bool RoadScreen::click(QPoint at, int button) const
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool RoadScreen::focus(qulonglong window) const
{
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

bool RoadScreen::press(int button) const
{
    return xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

bool RoadScreen::release(int button) const
{
    return xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

bool RoadScreen::type(const QString &text) const
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--"), text});
}

bool RoadScreen::key(const QString &name) const
{
    return xdotool({QStringLiteral("key"), name});
}

QImage RoadScreen::shot() const
{
    QProcess import;
    import.setProcessEnvironment(environment());
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(30000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += wanted(image.pixel(x, y));
    }
    return count;
}

bool isLight(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

namespace {

// Whether process `pid` runs with this test's home.
bool inThisHome(const QString &pid)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly)
           && environment.readAll().split('\0').contains("HOME=" + QDir::homePath().toUtf8());
}

} // namespace

QString programOf(const QString &pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

QStringList programsLeftRunning(const QString &prefix)
{
    QStringList left;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QString program = programOf(pid);
        const bool ours = program.startsWith(prefix + QLatin1Char('/'))
                          || (QFileInfo(program).fileName() == QLatin1String("aria2c")
                              && inThisHome(pid));
        if (ours)
            left << QStringLiteral("%1 (%2)").arg(program, pid);
    }
    return left;
}

qint64 runningProgram(const QString &name, qint64 other)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const qint64 pid = entry.toLongLong();
        if (pid > 0 && pid != other && QFileInfo(programOf(entry)).fileName() == name
            && inThisHome(entry))
            return pid;
    }
    return 0;
}

bool waitForProgramToEnd(const QString &name, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (const qint64 pid = runningProgram(name, 0)) {
        const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (pidfd < 0)
            continue;
        pollfd ended{pidfd, POLLIN, 0};
        const int ready = ::poll(&ended, 1, int(deadline.remainingTime()));
        ::close(pidfd);
        if (ready == 0)
            return false;
    }
    return true;
}

QStringList programsOfOtherHomes(const QString &name)
{
    QStringList found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (QFileInfo(programOf(pid)).fileName() == name && !inThisHome(pid))
            found << pid;
    }
    return found;
}

int runToEnd(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, const QString &outputFile, int boundMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A file, not a pipe: what the program leaves running writes on after it ends.
    process.setStandardOutputFile(outputFile, QIODevice::Append);
    process.start(program, arguments);
    if (!process.waitForFinished(boundMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

int newsRequests(DevServer &server, int gameId)
{
    int count = 0;
    for (const DevServer::Request &request :
         server.requestsTo("/app/v1/game_library/app/activity_news"))
        count += request.query.contains("app_id=" + QByteArray::number(gameId));
    return count;
}

QRect pixelBounds(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted)
{
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (wanted(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int lightRunMiddle(const QImage &image, int x, int from, int to, int run)
{
    int start = -1;
    for (int y = std::max(from, 0); y <= std::min(to, image.height() - 1); ++y) {
        if (!isLight(image.pixel(x, y))) {
            if (start >= 0 && y - start >= run)
                return (start + y - 1) / 2;
            start = -1;
        } else if (start < 0) {
            start = y;
        }
    }
    return -1;
}

// ---- installed games ----

namespace {

QString clientSettingsFile()
{
    return settings::SettingsStore().fileName();
}

} // namespace

QVariant clientSetting(const QString &key)
{
    return QSettings(clientSettingsFile(), QSettings::IniFormat).value(key);
}
