// A virtual X server of the test's own, on the first free display number, with one screen of the
// given size.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>

#include <string>

class VirtualDisplay
{
public:
    explicit VirtualDisplay(QSize screen = QSize(640, 480))
    {
        m_server.setProgram("Xvfb");
        m_server.setArguments({"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        m_server.start();
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(30000))
            number += m_server.readAllStandardOutput();
        m_display = ":" + number.trimmed().toStdString();
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(30000);
    }
    bool ready() const { return m_display.size() > 1; }
    const std::string &name() const { return m_display; }

private:
    QProcess m_server;
    std::string m_display;
};
