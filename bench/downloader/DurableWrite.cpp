/*
 * Measures how fast one thread can put a tree's files on disk. treeLayout takes the names and
 * sizes from an existing tree; writeDurably creates files of those sizes elsewhere, filled from
 * memory, and times this up to the end of syncfs. Only names and sizes pass between the two, so
 * the contents of the source tree are not read.
 */
#include "DurableWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The bytes written come from one buffer of this size, over and over.
constexpr std::size_t kBufferBytes = 4 * 1024 * 1024;

// write may take fewer bytes than asked, hence the loop. A call interrupted by a signal is
// repeated, while a result of 0 counts as failure so that the loop cannot spin.
bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

QList<QPair<QString, qint64>> treeLayout(const QString &root)
{
    QList<QPair<QString, qint64>> layout;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(root).relativeFilePath(file);
        if (!name.startsWith(QLatin1String(".dlstorage/")))
            layout.append({name, it.fileInfo().size()});
    }
    return layout;
}

double writeDurably(const QList<QPair<QString, qint64>> &layout, const QString &into,
                    QString *error)
{
    std::vector<char> buffer(kBufferBytes);
    std::mt19937 random(7);
    // Filled before the clock starts, so that making the bytes is not timed.
    std::generate(buffer.begin(), buffer.end(), [&random] { return char(random()); });

    const auto start = std::chrono::steady_clock::now();
    for (const auto &[name, size] : layout) {
        const QString path = into + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = QStringLiteral("cannot create %1").arg(path);
            return -1;
        }
        bool written = true;
        for (qint64 done = 0; written && done < size;) {
            // A file of 10 MiB goes out as 4, 4 and 2 MiB, each piece from the buffer's start. An
            // empty file is created and gets no write.
            const std::size_t piece = std::size_t(std::min<qint64>(size - done, kBufferBytes));
            written = writeAll(fd, buffer.data(), piece);
            done += qint64(piece);
        }
        ::close(fd);
        if (!written) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return -1;
        }
    }
    const int folder = ::open(QFile::encodeName(into).constData(), O_RDONLY | O_DIRECTORY);
    // syncfs accepts any descriptor on the file system, so the folder itself serves. It flushes
    // that whole file system, so data other programs have pending there counts in the time too.
    const bool synced = folder >= 0 && ::syncfs(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    if (!synced) {
        *error = QStringLiteral("syncfs of %1 failed").arg(into);
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
