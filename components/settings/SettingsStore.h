// The client's settings store, shared with the launcher and the post-update program:
// $XDG_CONFIG_HOME/ZorvaGames/ZorvaGamesInstaller.ini, each "/" of a key a group.
//
// One QSettings object serves every thread, so every use of it runs under the store's mutex,
// including the delayed write-back that QSettings posts to itself. Compound steps that must not
// interleave with other threads run inside `locked`. Never call another model or the model
// registry while holding the lock: their own locks may be held by a thread that waits for this
// one.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>

namespace settings {

class SettingsStore
{
public:
    // Opens the store by the platform's organisation and application names, whatever names the
    // running program carries.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    // Removes a value, or a group with everything below it.
    void remove(const QString &key);
    // Writes pending changes to the file now; false when the file could not be written.
    bool sync();
    QStringList allKeys() const;
    // The keys and the subgroups directly inside `group`.
    QStringList childKeys(const QString &group) const;
    QStringList childGroups(const QString &group) const;

    QString fileName() const;

    // Runs `steps(QSettings &)` with the lock held and returns its result.
    template<class Steps>
    auto locked(Steps &&steps) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return steps(*m_settings);
    }

private:
    class LockedSettings;

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace settings
