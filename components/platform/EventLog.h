// Stand-in for the event log (RegisterEventSourceW, ReportEventW): an error event goes to the
// journal where its socket exists, as one entry with PRIORITY=3, SYSLOG_IDENTIFIER=<source>, the
// event id and the strings as fields; otherwise to the program's log at error level.
#pragma once

#include "ProcessWideLayer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>

namespace platform {

class LinuxEventLogLayer;

class EventLogLayer : public ProcessWideLayer<EventLogLayer, LinuxEventLogLayer>
{
public:
    virtual ~EventLogLayer() = default;
    // False when the event could not be reported.
    virtual bool reportError(const QString &source, std::uint32_t eventId,
                             const QStringList &strings)
        = 0;
};

class LinuxEventLogLayer : public EventLogLayer
{
public:
    // The journal's socket; tests point it elsewhere.
    explicit LinuxEventLogLayer(QString journalSocket = QStringLiteral("/run/systemd/journal/socket"))
        : m_journalSocket(std::move(journalSocket))
    {
    }
    bool reportError(const QString &source, std::uint32_t eventId,
                     const QStringList &strings) override;

private:
    const QString m_journalSocket;
};

// For tests: keeps every event.
class FakeEventLogLayer : public EventLogLayer
{
public:
    struct Event
    {
        QString source;
        std::uint32_t eventId;
        QStringList strings;
    };
    bool reportError(const QString &source, std::uint32_t eventId,
                     const QStringList &strings) override;
    QList<Event> events() const;

private:
    mutable std::mutex m_mutex;
    QList<Event> m_events;
};

} // namespace platform
