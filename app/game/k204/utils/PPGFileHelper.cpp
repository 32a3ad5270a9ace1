/*
 * Copies files and creates chains of folders, logging each failure and returning false for it. A
 * copy first makes the folder of a destination that does not exist yet, then fills a temporary
 * file beside the destination and renames it into place. A failed copy thus leaves an existing
 * destination as it was. A folder that cannot be made leaves its cause in errno for the caller.
 */
#include "PPGFileHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace PPGFileHelper {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

std::string pathText(const QString &value)
{
    return value.toStdString();
}

// Makes one folder; true when a folder stands there afterwards.
bool makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    const int error = errno == EEXIST ? ENOTDIR : errno; // a file stands in the way
    SPDLOG_ERROR("CreateDir failed [ {} ] {} {}", pathText(path), error, std::strerror(error));
    // Logging may have changed errno, and CopyFileExW() reports it after a failed CreateDir().
    errno = error;
    return false;
}

bool copyContent(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("CopyFileEx copy failed [ {} ] to [ {} ] {}", pathText(source),
                     pathText(destination), pathText(in.errorString()));
        return false;
    }
    // The temporary file shares the destination's folder because rename() works only within one
    // file system. On failure its destructor deletes it.
    QTemporaryFile out(destination + QStringLiteral(".XXXXXX"));
    bool written = out.open();
    while (written && !in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty chunk before the end means a failed read and stops the loop.
        written = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    written = written && in.error() == QFileDevice::NoError && out.flush()
              && out.setPermissions(in.permissions());
    if (written
        && std::rename(QFile::encodeName(out.fileName()).constData(),
                       QFile::encodeName(destination).constData())
               == 0) {
        // After the rename the temporary name is no longer this object's to delete.
        out.setAutoRemove(false);
        return true;
    }
    const QString reason = in.error() != QFileDevice::NoError ? in.errorString()
                           : out.error() != QFileDevice::NoError
                               ? out.errorString()
                               : QString::fromLocal8Bit(std::strerror(errno));
    SPDLOG_ERROR("CopyFileEx copy failed [ {} ] to [ {} ] {}", pathText(source),
                 pathText(destination), pathText(reason));
    return false;
}

} // namespace

bool CopyFileExW(const QString &source, const QString &destination)
{
    // A folder as source counts as success, with nothing copied.
    if (QFileInfo(source).isDir())
        return true;
    if (!exists(destination)) {
        const int cut = destination.lastIndexOf(QLatin1Char('/'));
        // No folder is made for a bare file name or a file directly under "/".
        if (cut > 0 && !CreateDir(destination.left(cut))) {
            SPDLOG_ERROR("CopyFileEx 创建目录不成功 [ {} ] {}", pathText(destination.left(cut)),
                         errno);
            return false;
        }
    }
    return copyContent(source, destination);
}

bool CreateDir(const QString &path)
{
    if (exists(path))
        return true;
    SPDLOG_INFO("CreateDir [ {} ]", pathText(path));
    const QString normalized = normalizeDir(path);
    if (normalized == QLatin1String("./") || normalized == QLatin1String("../"))
        return true;
    // Each prefix that ends before a separator, then the whole path; runs of "/" count as one.
    for (int at = normalized.indexOf(QLatin1Char('/'), 1); at > 0;
         at = normalized.indexOf(QLatin1Char('/'), at + 1)) {
        // "/a//b" becomes "/a//b/": the search starts after the root, makes "/a" at 2, skips 3 and
        // makes "/a//b" at 5.
        if (normalized.at(at - 1) == QLatin1Char('/'))
            continue;
        if (!makeFolder(normalized.left(at)))
            return false;
    }
    return true;
}

QString normalizeDir(const QString &path)
{
    QString normalized = path;
    while (normalized.endsWith(QLatin1Char('/')) || normalized.endsWith(QLatin1Char('\\')))
        normalized.chop(1);
    return normalized + QLatin1Char('/');
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace PPGFileHelper
