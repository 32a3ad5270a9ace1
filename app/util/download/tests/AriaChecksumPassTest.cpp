/*
 * Exercises the checksum pass against real files in a temporary directory, covering the choice of
 * digest, the deletion of failed files, links that leave the base and destruction in mid-read. The
 * fixture writes files and builds matching items, while a recorder collects what the pass calls
 * back from its worker threads. Tests that run a pass to its end wait for the finished callback
 * before they compare results. The last test never gets that callback, so it synchronises on the
 * bytes written into a pipe instead.
 */
#include "AriaChecksumPass.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

// What the workers reported, safe to read while they run.
class Recorder
{
public:
    AriaChecksumPass::Callbacks callbacks()
    {
        // The lambdas capture this, so the recorder has to outlive the pass that holds them; each
        // test therefore declares it before the pass.
        return {[this](const QString &key) { add(m_passed, key); },
                [this](const QString &key) { add(m_failed, key); },
                [this] {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_finished;
                    m_changed.notify_all();
                }};
    }
    void waitFinished()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers a pass that finishes before the test gets here: the count is
        // already 1 and the wait returns at once.
        m_changed.wait(lock, [this] { return m_finished > 0; });
    }
    QStringList passed() { return sorted(m_passed); }
    QStringList failed() { return sorted(m_failed); }
    int finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }

private:
    void add(QStringList &list, const QString &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        list << key;
    }
    QStringList sorted(const QStringList &list)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is taken under the lock, and sorting it makes comparisons independent of the
        // order in which the workers finish.
        QStringList copy = list;
        copy.sort();
        return copy;
    }

    // Guards both lists and the finished count.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_passed;
    QStringList m_failed;
    int m_finished = 0;
};

class AriaChecksumPassTest : public ::testing::Test
{
protected:
    QString base() const { return m_dir.path(); }

    // A file under the base with `content`; its item carries the right or a wrong digest.
    AriaChecksumPass::Item item(const QString &key, const QByteArray &content, bool useXxh,
                                bool good)
    {
        const QString file = base() + QLatin1Char('/') + key;
        QDir().mkpath(QFileInfo(file).path());
        // The file is closed when this local object goes out of scope, so the content is on disk
        // before a pass can open it by name.
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        // A bad item hashes one extra byte, so each digest it carries is well formed but does not
        // match the file.
        const QByteArray digestOf = good ? content : content + "!";
        AriaChecksumPass::Item result{key, file, base(), {}, {}};
        if (useXxh) {
            // Hex conversion drops leading zeros, so the text is padded to the full 16 digits; a
            // hash of 0xab would otherwise be "ab".
            result.xxh = QByteArray::number(
                             quint64(XXH64(digestOf.constData(), size_t(digestOf.size()), 0)), 16)
                             .rightJustified(16, '0');
        }
        result.md5 = QCryptographicHash::hash(digestOf, QCryptographicHash::Md5).toHex();
        return result;
    }

    // Each test gets a fresh fixture and so an empty base folder, which is removed with its
    // content afterwards.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(AriaChecksumPassTest, XxhDecidesWhenGivenElseMd5InEitherCase)
{
    const QByteArray content = "content of the file";
    struct Case
    {
        const char *name;
        QByteArray xxh;
        QByteArray md5;
        bool expected;
    };
    const QByteArray xxh
        = QByteArray::number(quint64(XXH64(content.constData(), size_t(content.size()), 0)), 16)
              .rightJustified(16, '0');
    const QByteArray md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    // The first two rows give contradicting digests to show that the xxh value alone decides. The
    // upper-case xxh row expects a match only if the digest has no letters, because that
    // comparison is case-sensitive, unlike the one for md5.
    const Case cases[] = {
        {"xxh-right-md5-wrong", xxh, "00000000000000000000000000000000", true},
        {"xxh-wrong-md5-right", "0000000000000000", md5, false},
        {"xxh-upper-case", xxh.toUpper(), md5, xxh == xxh.toUpper()},
        {"md5-lower", {}, md5, true},
        {"md5-upper", {}, md5.toUpper(), true},
        {"md5-wrong", {}, "0123456789abcdef0123456789abcdef", false},
    };
    const QString file = base() + QStringLiteral("/f.bin");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing flushes the buffered bytes; the check opens the file by name and would otherwise
    // read it incomplete.
    out.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AriaChecksumPass::verifyFileDigest(file, c.xxh, c.md5), c.expected);
    }
    EXPECT_FALSE(AriaChecksumPass::verifyFileDigest(base() + "/missing", {}, md5));
}

TEST_F(AriaChecksumPassTest, DeletesFailedFilesSkipsPassedOnesAndFinishesOnce)
{
    // Twenty items spread the work over all three workers (6, 6, 8).
    QList<AriaChecksumPass::Item> items;
    for (int i = 0; i < 20; ++i) {
        const QString key = QStringLiteral("d%1/file%2.bin").arg(i % 3).arg(i, 2, 10, QChar('0'));
        // The two bad items cover both digests: 4 is even, so it carries an xxh and lies in d1 (4
        // % 3 = 1), while 15 is odd, has only an md5 and lies in d0.
        const bool good = i != 4 && i != 15;
        items << item(key, QByteArray(1000 + i, char('a' + i)), i % 2 == 0, good);
    }
    // Passed in an earlier pass: never read again (its file is gone, so a read would fail it).
    items << AriaChecksumPass::Item{QStringLiteral("earlier.bin"),
                                    base() + "/earlier.bin",
                                    base(),
                                    {},
                                    "d41d8cd98f00b204e9800998ecf8427e"};
    Recorder recorder;
    {
        AriaChecksumPass pass(items, {QStringLiteral("earlier.bin")}, recorder.callbacks());
        recorder.waitFinished();
    }
    EXPECT_EQ(recorder.failed(),
              (QStringList{QStringLiteral("d0/file15.bin"), QStringLiteral("d1/file04.bin")}));
    // Twenty generated items less the two bad ones; the item passed earlier is not reported again.
    EXPECT_EQ(recorder.passed().size(), 18);
    EXPECT_FALSE(recorder.passed().contains(QStringLiteral("earlier.bin")));
    EXPECT_EQ(recorder.finished(), 1);
    EXPECT_FALSE(QFile::exists(base() + "/d1/file04.bin"));
    EXPECT_FALSE(QFile::exists(base() + "/d0/file15.bin"));
    EXPECT_TRUE(QFile::exists(base() + "/d2/file05.bin"));
}

TEST_F(AriaChecksumPassTest, AFailedFileReachedThroughALinkOutOfTheBaseIsKept)
{
    QTemporaryDir outside;
    QFile victim(outside.path() + "/victim.bin");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("not what the server listed");
    victim.close();
    // The victim's path starts with the base as text, yet resolves to a file in the other folder.
    ASSERT_TRUE(QFile::link(outside.path(), base() + "/linked"));

    Recorder recorder;
    {
        AriaChecksumPass pass({{QStringLiteral("linked/victim.bin"),
                                base() + "/linked/victim.bin",
                                base(),
                                {},
                                "0123456789abcdef0123456789abcdef"}},
                              {}, recorder.callbacks());
        recorder.waitFinished();
    }
    // The mismatch is still reported as a failure; only the deletion is withheld.
    EXPECT_EQ(recorder.failed(), QStringList{QStringLiteral("linked/victim.bin")});
    EXPECT_TRUE(QFile::exists(victim.fileName()));
}

TEST_F(AriaChecksumPassTest, DestroyingThePassStopsAWorkerInsideALargeFile)
{
    // A pipe stands for a file larger than anything that will be written: the worker reads it
    // in 64 KiB pieces and only the stop flag can end its pass.
    const QString fifo = base() + "/endless.bin";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Without this, writing to the pipe after its reader has gone would end the whole test
    // process. Ignored, the signal leaves write() returning -1, which ends the writer's loop. The
    // setting stays in force for the rest of the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::mutex mutex;
    std::condition_variable progressed;
    qint64 written = 0;
    std::thread writer([&] {
        // Opening a pipe for writing blocks until a reader opens it, so this has to run on its own
        // thread.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
        const QByteArray block(64 * 1024, 'z');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
            std::lock_guard<std::mutex> lock(mutex);
            written += block.size();
            progressed.notify_all();
        }
        if (fd >= 0)
            ::close(fd);
    });

    Recorder recorder;
    // Held by pointer so that the test can destroy the pass at a chosen moment, while the worker
    // is still reading.
    auto pass = std::make_unique<AriaChecksumPass>(
        QList<AriaChecksumPass::Item>{{QStringLiteral("endless.bin"), fifo, base(), {}, "00"}},
        QSet<QString>{}, recorder.callbacks());
    {
        // The pipe holds at most 64 KiB: more than 1 MiB written means the worker is reading.
        std::unique_lock<std::mutex> lock(mutex);
        // Sixteen blocks make exactly 1 MiB, so the wait ends at the seventeenth, when at least
        // sixteen have been read.
        progressed.wait(lock, [&] { return written > 1024 * 1024; });
    }
    // The order matters: the writer stops only when the reader closes the pipe, so joining it
    // first would hang.
    pass.reset();  // returns once the worker reaches its next 64 KiB boundary
    writer.join(); // the reader has gone, so the writer's next write fails

    EXPECT_TRUE(recorder.passed().isEmpty());
    EXPECT_TRUE(recorder.failed().isEmpty());
    // A stopped pass does not report itself finished, so an owner that destroys one must not wait
    // for that callback.
    EXPECT_EQ(recorder.finished(), 0);
    EXPECT_TRUE(QFileInfo::exists(fifo)) << "a stopped check deletes nothing";
}
