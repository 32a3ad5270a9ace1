#include "PlayerRoad.h"

#include "DevServer.h"
#include "SettingsStore.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

RoadClient::~RoadClient()
{
    // Asked to end first, as the desktop's log-out would: a killed client can leave its settings
    // store's lock behind.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    readOutput();
}

bool RoadClient::start(const QString &program, const QProcessEnvironment &environment,
                       const QString &outputFile)
{
    m_file.setFileName(outputFile);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setProcessEnvironment(environment);
    m_process.start(program, QStringList());
    return m_process.waitForStarted();
}

void RoadClient::readOutput()
{
    const QByteArray read = m_process.readAll();
    m_output += read;
    if (m_file.isOpen()) {
        m_file.write(read);
        m_file.flush();
    }
}

bool RoadClient::waitUntil(const std::function<bool()> &done, int boundMs, int recheckMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        const int remaining = int(deadline.remainingTime());
        const int slice = recheckMs > 0 ? std::min(recheckMs, remaining) : remaining;
        if (m_process.bytesAvailable() == 0 && !m_process.waitForReadyRead(slice)) {
            if (m_process.state() == QProcess::NotRunning) {
                readOutput();
                return done();
            }
            continue;
        }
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
    const bool ended
        = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(boundMs);
    readOutput();
    return ended;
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

QStringList programsLeftRunning(const QString &prefix)
{
    const QByteArray home = "HOME=" + QDir::homePath().toUtf8();
    QStringList left;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        const bool ours = program.startsWith(prefix + QLatin1Char('/'))
                          || (QFileInfo(program).fileName() == QLatin1String("aria2c")
                              && environment.open(QIODevice::ReadOnly)
                              && environment.readAll().split('\0').contains(home));
        if (ours)
            left << QStringLiteral("%1 (%2)").arg(program, pid);
    }
    return left;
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
