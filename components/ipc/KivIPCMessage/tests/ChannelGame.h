// Drives the channel test game from a test: starts it, writes its commands, reads its lines.
#pragma once

#include <QProcess>
#include <QStringList>

class ChannelGame
{
public:
    // Starts the test game, or a copy of it at `program`.
    explicit ChannelGame(const QStringList &arguments,
                         const QString &program = QStringLiteral(ZG_CHANNELGAME_PATH));
    ~ChannelGame();

    // The "ready" line; empty when the game did not get ready in time.
    QString ready();
    void command(const QString &line);
    // The next unread line that begins with `prefix`; empty after the deadline.
    QString waitForLine(const QString &prefix);
    // Every line so far that begins with `prefix`, read or not.
    QStringList lines(const QString &prefix);
    qint64 pid() const { return m_process.processId(); }
    void quit();
    void kill();

private:
    void readAvailable();

    QProcess m_process;
    QStringList m_lines;
    int m_next = 0;
};
