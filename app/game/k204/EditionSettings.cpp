/*
 * Forwards each call to one of two QSettings objects chosen by File, under a single mutex for
 * both, so work on one file also holds up the other. The mutex is not recursive: a step given to
 * edit() must use the QSettings it receives, because calling value() or setValue() from inside it
 * would deadlock.
 */
#include "EditionSettings.h"

#include <QTextCodec>

EditionSettings::EditionSettings(const QString &folder)
    : m_config(folder + QStringLiteral("/config.ini"), QSettings::IniFormat)
    , m_download(folder + QStringLiteral("/download.dconfig"), QSettings::IniFormat)
{
    // Set before any key is read or written, since the codec decides how the file's bytes become
    // text.
    m_config.setIniCodec(QTextCodec::codecForName("UTF-8"));
}

QSettings &EditionSettings::settings(File file) const
{
    // Takes no lock itself; the methods that touch keys hold m_lock before they call it.
    return file == Config ? m_config : m_download;
}

QVariant EditionSettings::value(File file, const QString &key, const QVariant &fallback) const
{
    QMutexLocker locker(&m_lock);
    return settings(file).value(key, fallback);
}

bool EditionSettings::contains(File file, const QString &key) const
{
    QMutexLocker locker(&m_lock);
    return settings(file).contains(key);
}

void EditionSettings::setValue(File file, const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_lock);
    settings(file).setValue(key, value);
}

void EditionSettings::remove(File file, const QString &key)
{
    QMutexLocker locker(&m_lock);
    settings(file).remove(key);
}

void EditionSettings::clear(File file)
{
    QMutexLocker locker(&m_lock);
    settings(file).clear();
    settings(file).sync();
}

void EditionSettings::sync(File file)
{
    QMutexLocker locker(&m_lock);
    settings(file).sync();
}

QString EditionSettings::fileName(File file) const
{
    // Needs no lock, as the path is fixed at construction.
    return settings(file).fileName();
}

void EditionSettings::edit(File file, const std::function<void(QSettings &)> &step)
{
    QMutexLocker locker(&m_lock);
    step(settings(file));
}
