/*
 * Runs the test game as a child process and talks to it in lines: commands go to its standard
 * input, and its output is gathered in one list. A cursor into that list lets waitForLine() hand
 * out each line at most once, while lines() searches the whole list without moving the cursor.
 */
#include "ChannelGame.h"

#include <QDeadlineTimer>

namespace {
constexpr int kDeadlineMs = 20000;
}

ChannelGame::ChannelGame(const QStringList &arguments, const QString &program)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
}

ChannelGame::~ChannelGame()
{
    kill();
}

QString ChannelGame::ready()
{
    return waitForLine(QStringLiteral("ready"));
}

void ChannelGame::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(kDeadlineMs);
}

void ChannelGame::readAvailable()
{
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
}

QString ChannelGame::waitForLine(const QString &prefix)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    for (;;) {
        readAvailable();
        // Lines that do not match are passed over for good: after a wait for "main", an earlier
        // "repair" line can be had only through lines().
        for (; m_next < m_lines.size(); ++m_next) {
            if (m_lines.at(m_next).startsWith(prefix))
                return m_lines.at(m_next++);
        }
        // Tested after the buffered output was searched, so a line written just before the game
        // exits is still returned.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return {};
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

QStringList ChannelGame::lines(const QString &prefix)
{
    readAvailable();
    QStringList found;
    for (const QString &line : m_lines)
        if (line.startsWith(prefix))
            found.append(line);
    return found;
}

void ChannelGame::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    command(QStringLiteral("quit"));
    m_process.waitForFinished(kDeadlineMs);
}

void ChannelGame::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kDeadlineMs);
}
