/*
 * Splits the items over three threads as soon as the object is constructed; each thread hashes its
 * own slice and reports through the callbacks. The threads share two atomics: m_stop, which they
 * read between steps, and m_done, whose last increment picks the thread that calls finished().
 */
#include "AriaChecksumPass.h"

#include "AriaPaths.h"
#include "gamerun/RepairModel.h"

#include <spdlog/spdlog.h>

namespace {
constexpr int kFirstListSize = 6;
} // namespace

AriaChecksumPass::AriaChecksumPass(QList<Item> items, QSet<QString> passedBefore,
                                   Callbacks callbacks)
    : m_passedBefore(std::move(passedBefore))
    , m_callbacks(std::move(callbacks))
{
    m_threads.reserve(kWorkers);
    // With 15 items the slices are 0 to 5, 6 to 11 and 12 to 14, as a count of -1 takes the rest.
    // With 4 items the last two threads get empty lists and still count in m_done.
    for (int i = 0; i < kWorkers; ++i) {
        const int from = i * kFirstListSize;
        const int count = i + 1 < kWorkers ? kFirstListSize : -1;
        m_threads.emplace_back(&AriaChecksumPass::run, this, items.mid(from, count));
    }
}

AriaChecksumPass::~AriaChecksumPass()
{
    requestStop();
    for (std::thread &thread : m_threads)
        thread.join();
}

void AriaChecksumPass::requestStop()
{
    m_stop = true;
}

bool AriaChecksumPass::verifyFileDigest(const QString &file, const QByteArray &xxh,
                                        const QByteArray &md5, const std::atomic_bool *stop)
{
    if (!xxh.isEmpty())
        return RepairModel::xxhChecksum(file, QString::fromLatin1(xxh), stop);
    return RepairModel::checksum(file, QString::fromLatin1(md5), stop);
}

void AriaChecksumPass::run(QList<Item> list)
{
    SPDLOG_INFO("start md5 thread");
    for (const Item &item : list) {
        if (m_stop)
            return;
        if (m_passedBefore.contains(item.key)) {
            SPDLOG_INFO("m_downloadLinkListMd5CompleteKeys.contains it, will continue");
            continue;
        }
        const bool ok = verifyFileDigest(item.file, item.xxh, item.md5, &m_stop);
        // A digest cut short by the stop also comes back false; without this second look an intact
        // file would be deleted as a mismatch.
        if (m_stop)
            return;
        if (ok) {
            SPDLOG_INFO("checksum succ:{}", item.file.toStdString());
            m_callbacks.passed(item.key);
            continue;
        }
        AriaPaths::removeFileInside(item.base, item.file);
        SPDLOG_INFO("checksum fail remove file:{}", item.file.toStdString());
        SPDLOG_INFO("checksum fail item xxsh:{}", item.xxh.toStdString());
        SPDLOG_INFO("checksum fail item md5:{}", item.md5.toStdString());
        m_callbacks.failed(item.key);
    }
    SPDLOG_INFO("finished check md5sum1");
    const int done = ++m_done;
    SPDLOG_INFO("finished check md5sum1 m_checkSumThreadCount:{}, maxCount: {}", done, kWorkers);
    if (done == kWorkers && !m_stop) {
        SPDLOG_INFO("finished check md5sum");
        m_callbacks.finished();
    }
}
