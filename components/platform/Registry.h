// Stand-in for the Windows registry (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE).
//
// A key is named by its hive and its Windows path ("SOFTWARE\ZorvaGames\ZorvaGamesInstaller");
// path and value names compare without regard to case, as on Windows. Each key is one INI file:
// the current user's hive lies under $XDG_CONFIG_HOME/ZorvaGames/registry/HKCU/, the local
// machine's under <machine root>/registry/HKLM/; a subkey's file lies in a folder named after its
// parent. Values keep their Windows types (REG_DWORD, REG_QWORD, REG_SZ). Writes are atomic.
#pragma once

#include <QString>

namespace platform {

enum class RegistryHive { CurrentUser, LocalMachine };

enum class RegistryValueType { None, Dword, Qword, String };

class RegistryKey
{
public:
    RegistryKey(RegistryHive hive, const QString &keyPath);

    // True once a value was written to the key and the key was not removed since.
    bool exists() const;
    bool contains(const QString &name) const;
    RegistryValueType valueType(const QString &name) const;

    // Typed reads give `defaultValue` when the value is missing or has another type.
    quint32 dword(const QString &name, quint32 defaultValue = 0) const;
    quint64 qword(const QString &name, quint64 defaultValue = 0) const;
    QString string(const QString &name, const QString &defaultValue = {}) const;

    // Writes return false when the key's file could not be written.
    bool setDword(const QString &name, quint32 value);
    bool setQword(const QString &name, quint64 value);
    bool setString(const QString &name, const QString &value);
    // Removes one value; true when it is gone afterwards (also when it never existed).
    bool remove(const QString &name);

    // Removes a key with all its subkeys; true when nothing of it is left.
    static bool removeKey(RegistryHive hive, const QString &keyPath);

    // The INI file that holds this key's values.
    QString filePath() const { return m_filePath; }

private:
    bool write(const QString &name, const QString &typedValue);
    QString read(const QString &name) const;

    QString m_filePath;
};

// The folder that holds a hive's key files.
QString registryRoot(RegistryHive hive);

} // namespace platform
