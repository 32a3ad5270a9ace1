#include "Registry.h"

#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <filesystem>

namespace platform {
namespace {

// Stored form of a value: "<type>:<text>", so that the Windows type survives the INI file.
const QString kDwordTag = QStringLiteral("dword:");
const QString kQwordTag = QStringLiteral("qword:");
const QString kStringTag = QStringLiteral("sz:");

// "SOFTWARE\\Foo\\Bar" -> "software/foo/bar"; empty segments are dropped, and segments made
// of dots are escaped so that no key path leaves the hive's folder.
QString normalizedKeyPath(const QString &keyPath)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    static const QRegularExpression onlyDots(QStringLiteral("^\\.+$"));
    QStringList parts = keyPath.toLower().split(separators, Qt::SkipEmptyParts);
    for (QString &part : parts) {
        if (onlyDots.match(part).hasMatch())
            part.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    }
    return parts.join(QLatin1Char('/'));
}

QString keyFolder(RegistryHive hive, const QString &keyPath)
{
    return registryRoot(hive) + QLatin1Char('/') + normalizedKeyPath(keyPath);
}

// Value names compare without regard to case; QSettings would read "/" and "\\" in a name as
// group separators, so they are escaped.
QString settingsKey(const QString &name)
{
    QString key = name.toLower();
    key.replace(QLatin1Char('%'), QStringLiteral("%25"));
    key.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    key.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return key;
}

} // namespace

QString registryRoot(RegistryHive hive)
{
    return hive == RegistryHive::CurrentUser ? userConfigRoot() + QStringLiteral("/registry/HKCU")
                                             : machineRoot() + QStringLiteral("/registry/HKLM");
}

RegistryKey::RegistryKey(RegistryHive hive, const QString &keyPath)
    : m_filePath(keyFolder(hive, keyPath) + QStringLiteral(".ini"))
{}

bool RegistryKey::exists() const
{
    return QFileInfo::exists(m_filePath);
}

QString RegistryKey::read(const QString &name) const
{
    if (!exists())
        return {};
    QSettings settings(m_filePath, QSettings::IniFormat);
    return settings.value(settingsKey(name)).toString();
}

bool RegistryKey::write(const QString &name, const QString &typedValue)
{
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(settingsKey(name), typedValue);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool RegistryKey::contains(const QString &name) const
{
    return valueType(name) != RegistryValueType::None;
}

RegistryValueType RegistryKey::valueType(const QString &name) const
{
    const QString stored = read(name);
    if (stored.startsWith(kDwordTag))
        return RegistryValueType::Dword;
    if (stored.startsWith(kQwordTag))
        return RegistryValueType::Qword;
    if (stored.startsWith(kStringTag))
        return RegistryValueType::String;
    return RegistryValueType::None;
}

quint32 RegistryKey::dword(const QString &name, quint32 defaultValue) const
{
    const QString stored = read(name);
    bool ok = false;
    const quint32 value = stored.midRef(kDwordTag.size()).toUInt(&ok);
    return stored.startsWith(kDwordTag) && ok ? value : defaultValue;
}

quint64 RegistryKey::qword(const QString &name, quint64 defaultValue) const
{
    const QString stored = read(name);
    bool ok = false;
    const quint64 value = stored.midRef(kQwordTag.size()).toULongLong(&ok);
    return stored.startsWith(kQwordTag) && ok ? value : defaultValue;
}

QString RegistryKey::string(const QString &name, const QString &defaultValue) const
{
    const QString stored = read(name);
    return stored.startsWith(kStringTag) ? stored.mid(kStringTag.size()) : defaultValue;
}

bool RegistryKey::setDword(const QString &name, quint32 value)
{
    return write(name, kDwordTag + QString::number(value));
}

bool RegistryKey::setQword(const QString &name, quint64 value)
{
    return write(name, kQwordTag + QString::number(value));
}

bool RegistryKey::setString(const QString &name, const QString &value)
{
    return write(name, kStringTag + value);
}

bool RegistryKey::remove(const QString &name)
{
    if (!exists())
        return true;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.remove(settingsKey(name));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool RegistryKey::removeKey(RegistryHive hive, const QString &keyPath)
{
    const QString folder = keyFolder(hive, keyPath);
    if (normalizedKeyPath(keyPath).isEmpty())
        return false; // never the whole hive
    QFile::remove(folder + QStringLiteral(".ini"));
    std::error_code ignored; // the result is read back below
    std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), ignored);
    return !QFileInfo::exists(folder + QStringLiteral(".ini")) && !QFileInfo::exists(folder);
}

} // namespace platform
