// The two settings files of one K204 edition, "config.ini" and "download.dconfig" (INI format,
// UTF-8). Every read and write of either file goes through this object, which serialises them:
// the pipeline's worker thread, the workers' threads and the GUI thread all use the same files.
#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>

class EditionSettings
{
public:
    enum File { Config, Download };

    // Opens (not creates) `folder`/config.ini and `folder`/download.dconfig.
    explicit EditionSettings(const QString &folder);

    QVariant value(File file, const QString &key, const QVariant &fallback = {}) const;
    bool contains(File file, const QString &key) const;
    void setValue(File file, const QString &key, const QVariant &value);
    void remove(File file, const QString &key);
    // Removes every key and writes the file at once.
    void clear(File file);
    void sync(File file);
    QString fileName(File file) const;

    // Runs `step` with the file's settings object under the lock, for a read-modify-write that
    // no other thread may split.
    void edit(File file, const std::function<void(QSettings &)> &step);

private:
    QSettings &settings(File file) const;

    mutable QMutex m_lock;
    mutable QSettings m_config;
    mutable QSettings m_download;
};
