#include "Directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace Util {
namespace {

bool copyTree(const QString &source, const QString &destination, bool overwrite,
              const CopyProgress &progress, FileErrorInfo *error)
{
    if (!QFileInfo(source).isDir() || destination.isEmpty())
        return false;
    QDir().mkpath(destination);

    // Hidden entries are copied too: a game's downloader state lives in its ".dlstorage" folder,
    // and a move deletes the source after the copy.
    const QDir sourceDir(source);
    const auto hiddenToo = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QString &name : sourceDir.entryList(QDir::Dirs | hiddenToo, QDir::Unsorted)) {
        const QString target = destination + QLatin1Char('/') + name;
        QDir().mkpath(target);
        if (!copyTree(source + QLatin1Char('/') + name, target, overwrite, progress, error))
            return false;
    }

    QFile copier;
    bool ok = true;
    for (const QString &name : sourceDir.entryList(QDir::Files | hiddenToo, QDir::Unsorted)) {
        const QString target = destination + QLatin1Char('/') + name;
        if (overwrite && QFileInfo::exists(target)) {
            copier.setFileName(target);
            if (!copier.remove()) {
                ok = false;
                break;
            }
        }
        copier.setFileName(source + QLatin1Char('/') + name);
        if (!copier.copy(target) || (progress && !progress(QFileInfo(target).size(), target))) {
            ok = false;
            break;
        }
    }
    if (!ok && error) {
        error->code = copier.error();
        error->text = copier.errorString();
    }
    return ok;
}

// The canonical form of a path that may not exist yet: its deepest existing ancestor resolved,
// the rest appended.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QString parent = parentPath(existing);
        if (parent == existing)
            break;
        rest = existing.mid(parent.endsWith(QLatin1Char('/')) ? parent.size() : parent.size() + 1)
               + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

bool liesWithin(const QString &path, const QString &folder)
{
    return path == folder
           || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                                : folder + QLatin1Char('/'));
}

// Adds the sizes of the regular files below `folder`; a folder that cannot be listed and an
// entry whose status cannot be read are skipped, linked folders are not entered.
void addFileSizes(const std::filesystem::path &folder, qint64 &total)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        const bool linked = it->is_symlink(entryError);
        if (!linked && it->is_directory(entryError)) {
            addFileSizes(it->path(), total);
        } else if (it->is_regular_file(entryError)) {
            const auto size = it->file_size(entryError);
            if (!entryError)
                total += static_cast<qint64>(size);
        }
    }
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

bool copyDirectory(const QString &source, const QString &destination, bool overwrite,
                   const CopyProgress &progress, FileErrorInfo *error)
{
    return copyTree(source, destination, overwrite, progress, error);
}

bool moveDirectory(const QString &source, const QString &destination, const CopyProgress &progress,
                   FileErrorInfo *error)
{
    if (!QFileInfo(source).isDir() || destination.isEmpty())
        return false;
    if (liesWithin(resolvedPath(destination), resolvedPath(source)))
        return false;

    // Only the destination's parents are to exist, so that the rename can create it.
    QDir().mkpath(destination);
    QDir().rmdir(destination);
    if (QDir().rename(source, destination))
        return true;
    if (!copyDirectory(source, destination, true, progress, error))
        return false;
    QDir(source).removeRecursively();
    return true;
}

bool checkDirWritable(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() && info.isWritable();

    QString topmostMissing = QDir::cleanPath(info.absoluteFilePath());
    for (QString parent = parentPath(topmostMissing); !QFileInfo::exists(parent);
         parent = parentPath(topmostMissing)) {
        if (parent == topmostMissing)
            return false; // a root that does not exist
        topmostMissing = parent;
    }
    const bool created = QDir().mkpath(path);
    // Whatever stands at the topmost missing place now was made here.
    if (QFileInfo(topmostMissing).isDir())
        QDir(topmostMissing).removeRecursively();
    return created;
}

bool isDirWritable(const QString &path)
{
    if (QDir::cleanPath(path) == QLatin1String("/"))
        return true;
    if (QFileInfo::exists(path)) {
        QTemporaryFile probe(path + QStringLiteral("/XXXXXX"));
        return probe.open();
    }
    const bool created = QDir().mkpath(path);
    QDir().rmdir(path);
    return created;
}

qint64 directorySize(const QString &path)
{
    std::error_code ec;
    const std::filesystem::path root(QFile::encodeName(path).toStdString());
    if (path.isEmpty() || !std::filesystem::is_directory(root, ec))
        return 0;
    qint64 total = 0;
    addFileSizes(root, total);
    return total;
}

QString parentPath(const QString &path)
{
    int rootLength = 0;
    while (rootLength < path.size() && path.at(rootLength) == QLatin1Char('/'))
        ++rootLength;
    if (rootLength == path.size())
        return path;
    int cut = path.lastIndexOf(QLatin1Char('/'));
    while (cut > rootLength && path.at(cut - 1) == QLatin1Char('/'))
        --cut;
    return path.left(qMax(cut, rootLength));
}

bool isPathCharsValid(const QString &path)
{
    static const QRegularExpression allowed(QStringLiteral("^[\\w\\s:/\\\\]*$"));
    return allowed.match(path).hasMatch();
}

bool hasIllegalPathChars(const QString &path)
{
    static const QRegularExpression illegal(QStringLiteral("[?&*\"<>|%#@^]"));
    return illegal.match(path).hasMatch();
}

bool isValidDrivePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    return path.size() <= 2 || path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'));
}

std::wstring trimPathComponents(const std::wstring &path)
{
    const bool absolute = !path.empty() && path.front() == L'/';
    std::wstring body;
    std::size_t start = absolute ? 1 : 0;
    while (start < path.size()) {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && isBlank(path[first]))
            ++first;
        while (last > first && isBlank(path[last - 1]))
            --last;
        if (!body.empty())
            body += L'/';
        body.append(path, first, last - first);
        start = end + 1;
    }
    return absolute ? L'/' + body : body;
}

std::wstring toStdWString(const QString &text)
{
    return text.toStdWString();
}

} // namespace Util
