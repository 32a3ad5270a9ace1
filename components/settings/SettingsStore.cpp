#include "SettingsStore.h"

#include "AppIdentity.h"

#include <QEvent>
#include <QSet>
#include <QThread>

#include <spdlog/spdlog.h>

namespace settings {

// QSettings writes its changes back on an event it posts to itself; the write-back takes the
// store's lock like every other use.
class SettingsStore::LockedSettings : public QSettings
{
public:
    explicit LockedSettings(std::mutex &mutex)
        : QSettings(QSettings::IniFormat, QSettings::UserScope, platform::kOrganizationName,
                    platform::kApplicationName)
        , m_mutex(mutex)
    {}

protected:
    bool event(QEvent *event) override
    {
        // A retired object goes on its own thread; nothing else reaches it, and the store whose
        // lock this is may be gone by then.
        if (event->type() == QEvent::DeferredDelete)
            return QSettings::event(event);
        std::lock_guard<std::mutex> lock(m_mutex);
        return QSettings::event(event);
    }

private:
    std::mutex &m_mutex;
};

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<LockedSettings>(m_mutex))
{}

SettingsStore::~SettingsStore()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings->sync();
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    return locked([&](QSettings &s) { return s.value(key, defaultValue); });
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    locked([&](QSettings &s) { s.setValue(key, value); });
}

bool SettingsStore::contains(const QString &key) const
{
    return locked([&](QSettings &s) { return s.contains(key); });
}

void SettingsStore::remove(const QString &key)
{
    locked([&](QSettings &s) { s.remove(key); });
}

bool SettingsStore::sync()
{
    QThread *home = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings->sync();
        if (m_settings->status() == QSettings::NoError)
            return true;
        home = m_settings->thread();
    }
    // QSettings keeps its first error for good: a fresh object, given every value held now,
    // tells whether the file can be written at this moment, and answers for it from then on. Its
    // move to the store's thread delivers an event, which takes the lock.
    auto fresh = std::make_unique<LockedSettings>(m_mutex);
    fresh->moveToThread(home);
    std::lock_guard<std::mutex> lock(m_mutex);
    const QStringList keys = m_settings->allKeys();
    const QSet<QString> held(keys.cbegin(), keys.cend());
    for (const QString &key : fresh->allKeys()) {
        if (!held.contains(key))
            fresh->remove(key);
    }
    for (const QString &key : keys)
        fresh->setValue(key, m_settings->value(key));
    fresh->sync();
    // The old object belongs to another thread, which may be waiting at the lock to deliver it an
    // event: it is deleted there, after that event.
    m_settings.release()->deleteLater();
    m_settings = std::move(fresh);
    const QSettings::Status status = m_settings->status();
    if (status != QSettings::NoError)
        SPDLOG_ERROR("settings: {} cannot be written (status {})",
                     m_settings->fileName().toStdString(), int(status));
    return status == QSettings::NoError;
}

QStringList SettingsStore::allKeys() const
{
    return locked([](QSettings &s) { return s.allKeys(); });
}

QStringList SettingsStore::childKeys(const QString &group) const
{
    return locked([&](QSettings &s) {
        s.beginGroup(group);
        const QStringList keys = s.childKeys();
        s.endGroup();
        return keys;
    });
}

QStringList SettingsStore::childGroups(const QString &group) const
{
    return locked([&](QSettings &s) {
        s.beginGroup(group);
        const QStringList groups = s.childGroups();
        s.endGroup();
        return groups;
    });
}

QString SettingsStore::fileName() const
{
    return locked([](QSettings &s) { return s.fileName(); });
}

} // namespace settings
