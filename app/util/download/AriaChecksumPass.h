// One pass of the client's own check of a finished aria2 job: three worker threads hash the job's
// files (xxHash64 when the task gives one, MD5 otherwise) and delete the ones that fail.
//
// The first worker takes items 1 to 6, the second 7 to 12, the third the rest. Items whose key is
// in `passedBefore` are skipped unread. The callbacks run on the worker threads; `finished` runs
// once, on the last worker to end, unless the pass was stopped. Destroying the pass sets its stop
// flag, which the workers look at between files and between 64 KiB reads, and joins them: no
// callback runs after the destructor has returned.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class AriaChecksumPass
{
public:
    struct Item
    {
        QString key;
        QString file; // the local file, already confined to the base folder
        QString base; // the base folder: no file is deleted through a link leading out of it
        QByteArray xxh;
        QByteArray md5;
    };
    struct Callbacks
    {
        std::function<void(const QString &key)> passed;
        // After the file was deleted (or found missing).
        std::function<void(const QString &key)> failed;
        std::function<void()> finished;
    };

    static constexpr int kWorkers = 3;

    AriaChecksumPass(QList<Item> items, QSet<QString> passedBefore, Callbacks callbacks);
    ~AriaChecksumPass();
    AriaChecksumPass(const AriaChecksumPass &) = delete;
    AriaChecksumPass &operator=(const AriaChecksumPass &) = delete;

    // Stops the workers after their current 64 KiB read; no callback follows.
    void requestStop();

    // The check of one file: the xxHash64 decides when `xxh` is given (exact text), else the MD5
    // (letter case ignored). An unreadable file, or a stop, fails.
    static bool verifyFileDigest(const QString &file, const QByteArray &xxh, const QByteArray &md5,
                                 const std::atomic_bool *stop = nullptr);

private:
    void run(QList<Item> list);

    const QSet<QString> m_passedBefore;
    const Callbacks m_callbacks;
    std::atomic_bool m_stop{false};
    std::atomic_int m_done{0};
    std::vector<std::thread> m_threads;
};
