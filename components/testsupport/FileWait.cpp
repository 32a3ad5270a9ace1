/*
 * Waits for file content by pairing a file system watcher with a local event loop. Each change
 * signal runs the same check, which renews the watch, reads the file and quits the loop once the
 * predicate holds. A single-shot timer quits the same loop, so the flag set by the check tells the
 * two endings apart.
 */
#include "FileWait.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// A missing or unreadable file gives empty bytes, so the predicate is also called with those.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Watches the file when it exists, else the nearest folder on its way that does.
void watchTheWay(QFileSystemWatcher &watcher, const QString &path)
{
    // Climbs one parent at a time: for /tmp/a/b.txt with no /tmp/a, it watches /tmp. The root is
    // its own parent, which ends the loop.
    QString place = path;
    while (!QFileInfo::exists(place) && QFileInfo(place).dir().path() != place)
        place = QFileInfo(place).dir().path();
    const QStringList watched = watcher.files() + watcher.directories();
    if (watched == QStringList{place})
        return;
    if (!watched.isEmpty())
        watcher.removePaths(watched);
    watcher.addPath(place);
}

} // namespace

bool waitForFile(const QString &path, const std::function<bool(const QByteArray &)> &holds,
                 int timeoutMs)
{
    QFileSystemWatcher watcher;
    QEventLoop loop;
    bool held = false;
    const auto check = [&] {
        watchTheWay(watcher, path); // before reading: a write after the read is still heard
        if (holds(contentOf(path))) {
            held = true;
            loop.quit();
        }
    };
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    check();
    // A quit before exec has no effect, so content that already holds must return here or the loop
    // would run until the timeout.
    if (held)
        return true;
    guard.start(timeoutMs);
    loop.exec();
    return held;
}
