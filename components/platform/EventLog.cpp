#include "EventLog.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>
#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

namespace platform {

bool LinuxEventLogLayer::reportError(const QString &source, std::uint32_t eventId,
                                     const QStringList &strings)
{
    const std::string joined = strings.join(QStringLiteral(": ")).toStdString();
    if (!QFileInfo::exists(m_journalSocket)) {
        SPDLOG_ERROR("[event] {} event 0x{:08X}: {}", source.toStdString(), eventId, joined);
        return true;
    }
    const std::string identifier = source.toStdString();
    const std::string first = strings.value(0).toStdString();
    const std::string second = strings.value(1).toStdString();
    return sd_journal_send("MESSAGE=%s", joined.c_str(), "PRIORITY=3", "SYSLOG_IDENTIFIER=%s",
                           identifier.c_str(), "EVENT_ID=0x%08X", unsigned(eventId),
                           "EVENT_STRING1=%s", first.c_str(), "EVENT_STRING2=%s", second.c_str(),
                           nullptr)
           == 0;
}

bool FakeEventLogLayer::reportError(const QString &source, std::uint32_t eventId,
                                    const QStringList &strings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.append({source, eventId, strings});
    return true;
}

QList<FakeEventLogLayer::Event> FakeEventLogLayer::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

} // namespace platform
