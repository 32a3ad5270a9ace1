/*
 * Runs the peer as a child process and turns its merged output into lines a test can wait for.
 * readMore fills the shared line list; waitForLine consumes it through one cursor, while
 * waitForText and lines look at the whole list and leave the cursor alone. Output is read only
 * inside the waiting calls, so lines and allLines show what earlier waits brought in. The free
 * functions prepare a patcher copy and read its record through files beside the program.
 */
#include "BusPeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

BusPeer::BusPeer(const QStringList &arguments)
    : BusPeer(program(), arguments)
{}

BusPeer::BusPeer(const QString &program, const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
    m_process.waitForStarted();
    // QProcess reports 0 once the process has ended, so the id is copied here.
    m_pid = m_process.processId();
}

BusPeer::~BusPeer()
{
    kill();
}

QString BusPeer::program()
{
    return QStringLiteral(ZG_BUSPEER_PATH);
}

bool BusPeer::readMore(int timeoutMs)
{
    if (m_process.bytesAvailable() == 0 && !m_process.waitForReadyRead(timeoutMs))
        return false;
    // A read may end inside a line or a UTF-8 character, so bytes stay in m_partial until their
    // newline arrives.
    m_partial += m_process.readAll();
    int end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(end));
        m_partial.remove(0, end + 1);
    }
    return true;
}

QList<zg_hwnd> BusPeer::ready(int timeoutMs)
{
    QList<zg_hwnd> handles;
    const QString line = waitForLine(QStringLiteral("ready"), timeoutMs);
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < words.size(); ++i)
        handles << words[i].toULongLong();
    return handles;
}

QString BusPeer::waitForLine(const QString &prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Lines passed over are consumed too: if "send" and then "post" arrived, waiting for
        // "post" puts that "send" out of reach of later calls.
        for (; m_cursor < m_lines.size(); ++m_cursor) {
            if (m_lines[m_cursor].startsWith(prefix))
                return m_lines[m_cursor++];
        }
        if (deadline.hasExpired() || !readMore(int(deadline.remainingTime())))
            return {};
    }
}

bool BusPeer::waitForText(const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (int scanned = 0;;) {
        for (; scanned < m_lines.size(); ++scanned) {
            if (m_lines[scanned].contains(text))
                return true;
        }
        if (deadline.hasExpired() || !readMore(int(deadline.remainingTime())))
            return false;
    }
}

QStringList BusPeer::lines(const QString &prefix) const
{
    QStringList found;
    for (const QString &line : m_lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

bool BusPeer::waitForExit(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    const bool ended = m_process.waitForFinished(timeoutMs);
    readMore(0);
    return ended;
}

void BusPeer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void BusPeer::terminate()
{
    m_process.terminate();
}

QString peerField(const QString &line, const QString &key)
{
    const QString marker = QLatin1Char(' ') + key + QLatin1Char('=');
    const int start = line.indexOf(marker);
    if (start < 0)
        return {};
    // For key hwnd in "message hwnd=5 msg=0xc", start is 7, from is 13 and end is 14, giving "5".
    // The last field has no space behind it and runs to the end of the line.
    const int from = start + marker.size();
    const int end = line.indexOf(QLatin1Char(' '), from);
    return line.mid(from, end < 0 ? -1 : end - from);
}

bool placePatcher(const QString &path, const QStringList &scenario)
{
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    QFile steps(path + QStringLiteral(".scenario"));
    return QFile::copy(BusPeer::program(), path) && steps.open(QIODevice::WriteOnly)
           && steps.write(scenario.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0;
}

QStringList patcherRecord(const QString &path)
{
    QFile file(path + QStringLiteral(".record"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
