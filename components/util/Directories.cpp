/*
 * Walks, copies, moves, measures and removes folder trees, and tests and tidies path texts.
 * walkTree hands over each folder before its content; the copies feed these entries to an
 * EntryCopier, which records what it took. The move with a commit step relies on that record, to
 * undo a copy at the destination or to clear the copied entries from the source. Two process-wide
 * slots, each behind its own mutex, let other code inject copy faults and replace the answer of
 * isDirWritable.
 */
#include "Directories.h"
#include "DirectoriesTestHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util {
namespace {

// The link test must come first: isDir() and isFile() follow links, so a link to a folder would
// otherwise count as a folder and be entered by the walk.
EntryKind kindOf(const QFileInfo &info)
{
    if (info.isSymLink())
        return EntryKind::Link;
    if (info.isDir())
        return EntryKind::Folder;
    return info.isFile() ? EntryKind::File : EntryKind::Other;
}

// Reads the link's text exactly as stored, so a relative link stays relative when it is made again
// elsewhere. An unreadable link gives an empty text.
QString linkText(const QString &path)
{
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), ec);
    return ec ? QString() : QFile::decodeName(QByteArray::fromStdString(target.native()));
}

// Goes depth first in name order, handing a folder to `visit` before its content, so a copy can
// create the folder in time. False means that a folder could not be read or that `visit` returned
// false; both end the whole walk at once, through all levels.
bool walkFolder(const QString &root, const QString &relative, bool hiddenToo,
                const std::function<bool(const TreeEntry &)> &visit)
{
    const QDir folder(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    if (!folder.isReadable())
        return false;
    // QDir::System is needed for links whose target is missing and for special files such as
    // pipes, which Qt otherwise leaves out of the list.
    const QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System
                                  | (hiddenToo ? QDir::Hidden : QDir::Filters());
    for (const QFileInfo &info : folder.entryInfoList(filters, QDir::Name)) {
        TreeEntry entry{relative.isEmpty() ? info.fileName()
                                           : relative + QLatin1Char('/') + info.fileName(),
                        kindOf(info),
                        info,
                        {}};
        if (entry.kind == EntryKind::Link)
            entry.linkTarget = linkText(info.filePath());
        if (!visit(entry))
            return false;
        if (entry.kind == EntryKind::Folder
            && !walkFolder(root, entry.relativePath, hiddenToo, visit))
            return false;
    }
    return true;
}

// Empties the folder open at `fd`, which it closes; never follows a link. Unlike
// std::filesystem::remove_all it goes on past an entry it cannot remove.
bool removeContent(int fd)
{
    // On success the stream owns `fd`, and closedir() closes it at the end; only when fdopendir()
    // fails must it be closed here.
    DIR *folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return false;
    }
    // The names are collected before anything is removed, because readdir() need not give a full
    // listing while entries vanish from the folder.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool removed = true;
    for (const std::string &name : names) {
        struct stat status;
        if (::fstatat(::dirfd(folder), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that has gone meanwhile counts as removed; any other error makes the result
            // false, but the loop goes on with the next name.
            removed = removed && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // O_NOFOLLOW: a folder swapped for a link since fstatat is not entered.
            const int inner = ::openat(::dirfd(folder), name.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // `removed` stands last so that the inner folder is still emptied after an earlier
            // entry has failed.
            removed = inner >= 0 && removeContent(inner) && removed;
        }
        if (::unlinkat(::dirfd(folder), name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0)
                != 0
            && errno != ENOENT)
            removed = false;
    }
    ::closedir(folder);
    return removed;
}

struct CopyFaultSlot
{
    std::mutex mutex;
    CopyFault fault;
};

// The slot is created at first use, so setCopyFault may be called at any time, even while other
// static objects are being set up.
CopyFaultSlot &copyFaultSlot()
{
    static CopyFaultSlot instance;
    return instance;
}

CopyFault currentCopyFault()
{
    CopyFaultSlot &slot = copyFaultSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.fault;
}

// A full disk or quota is the player's to free (ResourceError, as QFile says it), not a fault of
// the copy.
QFileDevice::FileError diskErrorCode(int error)
{
    return error == ENOSPC || error == EDQUOT ? QFileDevice::ResourceError : QFileDevice::CopyError;
}

// One entry a copy took from the source.
struct CopiedEntry
{
    QString relativePath;
    EntryKind kind;
    bool made; // false for a folder that already stood at the destination
};

// Copies one entry that walkTree found; remembers what it copied and why the copy failed.
class EntryCopier
{
public:
    // Keeps a reference to `progress`, which must therefore outlive the copier; a null `stop`
    // means that the copy cannot be stopped that way. The fault is read once here, so setting
    // another one during a copy does not change that copy.
    EntryCopier(QString destination, bool overwrite, const CopyProgress &progress,
                const std::atomic<bool> *stop = nullptr)
        : m_destination(std::move(destination))
        , m_overwrite(overwrite)
        , m_progress(progress)
        , m_stop(stop)
        , m_fault(currentCopyFault())
    {}

    bool copy(const TreeEntry &entry)
    {
        const QString target = m_destination + QLatin1Char('/') + entry.relativePath;
        const QFileInfo existing(target);
        // exists() follows links and is false for a link whose target is missing, yet such a link
        // still occupies the name; hence the second test.
        const bool present = existing.exists() || existing.isSymLink();
        switch (entry.kind) {
        case EntryKind::Folder:
            // A real folder is merged into, whatever `m_overwrite` says, and recorded as not made
            // so that an undo keeps it. A link in its place is replaced only when overwriting,
            // even if it leads to a folder, so the copy does not write through it. A plain file
            // there makes mkdir fail.
            if (existing.isDir() && !existing.isSymLink())
                return took(entry, false);
            if (existing.isSymLink() && !replace(target))
                return false;
            if (!QDir().mkdir(target))
                return failed(target, QStringLiteral("cannot be created"));
            return took(entry, true);
        case EntryKind::Link:
            if (present && !replace(target))
                return false;
            return makeLink(entry.linkTarget, target) && took(entry, true);
        case EntryKind::File:
            // Without overwriting, a present file is not refused here but by O_EXCL in copyFile,
            // which gives the text "Destination file exists".
            if (present && m_overwrite && !replace(target))
                return false;
            // The count starts at 1 for the first file, so a `failingFile` of 3 lets two files
            // through and fails at the third, while 0 never matches. Folders and links are not
            // counted.
            if (++m_files == m_fault.failingFile) {
                m_failure = {m_fault.code, m_fault.text};
                return false;
            }
            if (!copyFile(entry.info.filePath(), target))
                return false;
            // The file is recorded before the progress call. When that returns false and so ends
            // the copy, the file is already in the record and an undo removes it.
            took(entry, true);
            return !m_progress || m_progress(QFileInfo(target).size(), target);
        case EntryKind::Other:
            break;
        }
        return failed(entry.info.filePath(), QStringLiteral("not a file, folder or link"));
    }

    void fill(FileErrorInfo &error) const { error = m_failure; }

    const std::vector<CopiedEntry> &copied() const { return m_copied; }

private:
    bool took(const TreeEntry &entry, bool made)
    {
        m_copied.push_back({entry.relativePath, entry.kind, made});
        return true;
    }

    // Copies a regular file's bytes and permission bits into a new file. The failure texts are
    // those of QFile::copy, which the data move reads; unlike it, nothing is flushed per file (a
    // caller that needs the data on the device syncs the file system once).
    bool copyFile(const QString &source, const QString &target)
    {
        const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status;
        if (in < 0 || ::fstat(in, &status) != 0) {
            const int why = errno;
            if (in >= 0)
                ::close(in);
            return failedWith(QStringLiteral("Cannot open %1 for input: %2")
                                  .arg(source, qt_error_string(why)));
        }
        const QByteArray targetName = QFile::encodeName(target);
        // O_EXCL makes the call fail when anything stands at the target, a link included, so the
        // unlink calls below can only hit a file made here. Mode 0600 keeps a half-written file to
        // its owner until the copy is complete.
        const int out = ::open(targetName.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) {
            const int why = errno;
            ::close(in);
            return failedWith(why == EEXIST
                                  ? QStringLiteral("Destination file exists")
                                  : QStringLiteral("Cannot create %1 for output: %2")
                                        .arg(target, qt_error_string(why)),
                              diskErrorCode(why));
        }
        // The permission bits come last and through fchmod, which the umask does not alter. The
        // mask 0777 drops set-user-ID, set-group-ID and sticky bits.
        const bool copied = copyBytes(in, out, status.st_size)
                            && ::fchmod(out, status.st_mode & 0777) == 0;
        // errno must be saved before close(), which may overwrite it.
        int why = errno;
        ::close(in);
        // The stop is tested before the result, because a stopped copyBytes returns false without
        // setting errno. A stop that arrives after the last block also discards the file.
        if (stopped()) {
            ::close(out);
            ::unlink(targetName.constData());
            return failedWith(QStringLiteral("The copy was stopped"));
        }
        // close() may be the first call to report a failed write, so its error counts too. `why`
        // takes the new errno only when the copy had succeeded until then; otherwise the earlier
        // cause is kept.
        if (::close(out) != 0 || !copied) {
            if (copied)
                why = errno;
            ::unlink(targetName.constData());
            return failedWith(QStringLiteral("Failure to write block: %1").arg(qt_error_string(why)),
                              diskErrorCode(why));
        }
        return true;
    }

    bool stopped() const { return m_stop && m_stop->load(); }

    // The kernel copies (sendfile); a file system that refuses it gets a plain read and write.
    // A stop is seen between blocks, so a large file does not hold it up.
    bool copyBytes(int in, int out, qint64 size) const
    {
        constexpr qint64 kBlock = 64 << 20;
        qint64 done = 0;
        while (done < size) {
            if (stopped())
                return false;
            // One call sends at most 64 MiB and may send less, so `done` grows by what was really
            // sent. A file of 150 MiB takes at least three calls, of 64, 64 and 22 MiB.
            const ssize_t sent = ::sendfile(out, in, nullptr, size_t(qMin(size - done, kBlock)));
            if (sent > 0) {
                done += sent;
                continue;
            }
            if (sent == 0)
                return true; // the file shrank meanwhile: what was there is copied
            if (errno == EINTR)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            // With a null offset sendfile moves the read position of `in`, so the plain copy goes
            // on exactly where the kernel stopped. It reads to the end of the file instead of
            // counting up to `size`.
            std::vector<char> block(1 << 20);
            for (;;) {
                if (stopped())
                    return false;
                const ssize_t got = ::read(in, block.data(), block.size());
                if (got == 0)
                    return true;
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return false;
                for (ssize_t written = 0; written < got;) {
                    const ssize_t put = ::write(out, block.data() + written, size_t(got - written));
                    if (put < 0 && errno == EINTR)
                        continue;
                    if (put < 0)
                        return false;
                    written += put;
                }
            }
        }
        return true;
    }

    // Removes the file or link in an entry's way, when the copy may replace it.
    bool replace(const QString &target)
    {
        if (!m_overwrite)
            return failed(target, QStringLiteral("already exists"));
        const QFileInfo existing(target);
        // A real folder is never removed to make room for a file or link, so overwriting cannot
        // cost a whole tree.
        if (existing.isDir() && !existing.isSymLink())
            return failed(target, QStringLiteral("a folder stands in the way"));
        return ::unlink(QFile::encodeName(target).constData()) == 0
               || failed(target, QStringLiteral("cannot be replaced"));
    }

    // Writes the stored text unchanged, without asking whether its target exists. The empty text
    // that linkText gives for an unreadable link is refused by the system, so the copy fails
    // there.
    bool makeLink(const QString &linkTarget, const QString &target)
    {
        std::error_code ec;
        std::filesystem::create_symlink(QFile::encodeName(linkTarget).toStdString(),
                                        QFile::encodeName(target).toStdString(), ec);
        return !ec || failed(target, QString::fromStdString(ec.message()));
    }

    bool failed(const QString &path, const QString &reason)
    {
        return failedWith(path + QStringLiteral(": ") + reason);
    }

    bool failedWith(const QString &text, QFileDevice::FileError code = QFileDevice::CopyError)
    {
        m_failure = {code, text};
        return false;
    }

    QString m_destination;
    bool m_overwrite;
    const CopyProgress &m_progress;
    const std::atomic<bool> *m_stop;
    const CopyFault m_fault;
    int m_files = 0;
    FileErrorInfo m_failure;
    std::vector<CopiedEntry> m_copied;
};

// copyTree's walk, leaving the record of what was copied in `copier`.
bool copyInto(EntryCopier &copier, const QString &source, const QString &destination,
              bool hiddenToo, FileErrorInfo *error)
{
    QDir().mkpath(destination);
    const bool copied
        = walkTree(source, hiddenToo, [&](const TreeEntry &entry) { return copier.copy(entry); });
    if (!copied && error)
        copier.fill(*error);
    return copied;
}

// Removes the copied entries below `root`: files and links first, then the folders, deepest
// first, each only when it is empty by then; `madeOnly` keeps folders the copy did not make.
void removeCopied(const QString &root, const std::vector<CopiedEntry> &entries, bool madeOnly)
{
    // The record lists a folder before its content, so going backwards reaches the deepest entries
    // first: "a", "a/b", "a/b/f" loses the file "f", then "a/b", then "a". Failures are ignored on
    // purpose of the rule above: rmdir refuses a folder that still holds something, which keeps
    // entries that are not in the record.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind != EntryKind::Folder)
            ::unlink(QFile::encodeName(root + QLatin1Char('/') + it->relativePath).constData());
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == EntryKind::Folder && (it->made || !madeOnly))
            ::rmdir(QFile::encodeName(root + QLatin1Char('/') + it->relativePath).constData());
    }
}

// Renames a folder; refuses to take the place of anything but an empty folder.
bool renameFolder(const QString &source, const QString &destination)
{
    // Fails as rename does between two file systems, so that the callers take their copying path
    // even on a single disk.
    if (currentCopyFault().renameAcrossFileSystems) {
        errno = EXDEV;
        return false;
    }
    return ::rename(QFile::encodeName(source).constData(),
                    QFile::encodeName(destination).constData())
           == 0;
}

// The canonical form of a path that may not exist yet: its deepest existing ancestor resolved,
// the rest appended.
QString resolvedPath(const QString &path)
{
    // Moves the missing end of the path to `rest` one name at a time. If "/games" is a link to
    // "/data" and "new" does not exist, "/games/new/x" leaves "/games" with the rest "new/x" and
    // gives "/data/new/x".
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

// Expects both paths already resolved, since it compares text only. The added "/" keeps
// "/games/ab" from lying within "/games/a"; the root already ends in one. A path lies within
// itself.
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
            // A link to a file is not entered as a folder but counted below with the size of its
            // target, because is_regular_file and file_size follow links.
            addFileSizes(it->path(), total);
        } else if (it->is_regular_file(entryError)) {
            const auto size = it->file_size(entryError);
            if (!entryError)
                total += static_cast<qint64>(size);
        }
    }
}

// These are the same four characters that trimPathComponents skips when it looks for a leading
// "/"; the two sets must stay equal.
bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

bool walkTree(const QString &root, bool hiddenToo,
              const std::function<bool(const TreeEntry &)> &visit)
{
    return walkFolder(root, QString(), hiddenToo, visit);
}

bool hasEntries(const QString &dir)
{
    // Hidden and System make dot files and links without a target count as entries too. A folder
    // that does not exist has none.
    return !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                              | QDir::System);
}

bool removeTree(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    // lstat looks at the path itself, so a link given as `path` is removed and its target is left
    // alone. A path that does not exist counts as removed, an empty one as a failure.
    if (path.isEmpty() || ::lstat(native.constData(), &status) != 0)
        return !path.isEmpty() && errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlink(native.constData()) == 0 || errno == ENOENT;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool emptied = fd >= 0 && removeContent(fd);
    // rmdir is tried even after a failure inside. The result is true only when the content went
    // without an error and the folder is gone.
    return (::rmdir(native.constData()) == 0 || errno == ENOENT) && emptied;
}

bool copyTree(const QString &source, const QString &destination, bool overwrite, bool hiddenToo,
              const CopyProgress &progress, FileErrorInfo *error)
{
    // These refusals leave `error` untouched. A failure during the walk fills it, and what was
    // copied until then stays at the destination.
    if (!QFileInfo(source).isDir() || destination.isEmpty())
        return false;
    EntryCopier copier(destination, overwrite, progress);
    return copyInto(copier, source, destination, hiddenToo, error);
}

bool copyDirectory(const QString &source, const QString &destination, bool overwrite,
                   const CopyProgress &progress, FileErrorInfo *error)
{
    return copyTree(source, destination, overwrite, true, progress, error);
}

bool moveDirectory(const QString &source, const QString &destination, const CopyProgress &progress,
                   FileErrorInfo *error)
{
    if (!QFileInfo(source).isDir() || destination.isEmpty())
        return false;
    // Resolved paths are compared so that a link cannot hide that the destination is the source or
    // lies below it. In that case removing the source after copying would remove the copy as well.
    if (liesWithin(resolvedPath(destination), resolvedPath(source)))
        return false;

    // Only the destination's parents are to exist, so that the rename can create it.
    QDir().mkpath(destination);
    // Goes through only for an empty folder. A destination with content stays, the rename then
    // fails, and the copy below merges into it, replacing files.
    QDir().rmdir(destination);
    if (renameFolder(source, destination))
        return true;
    if (!copyDirectory(source, destination, true, progress, error))
        return false;
    // The copy is complete at this point, so the move counts as done whatever removeTree returns.
    removeTree(source);
    return true;
}

bool moveDirectory(const QString &source, const QString &destination, const CopyProgress &progress,
                   FileErrorInfo *error, const MoveCommit &commit)
{
    if (!QFileInfo(source).isDir() || destination.isEmpty())
        return false;
    if (liesWithin(resolvedPath(destination), resolvedPath(source)))
        return false;

    // Must be read before the rename or the copy creates the destination: both ways of undoing
    // need it to restore an empty folder or to leave none.
    const bool destinationExisted = QFileInfo(destination).isDir();
    const auto stepFailed = [&] {
        if (error)
            *error = {QFileDevice::UnspecifiedError, QStringLiteral("the move was not committed")};
        return false;
    };
    // cleanPath drops a trailing "/", without which parentPath would give "/a/b" for "/a/b/" and
    // so create the destination itself.
    QDir().mkpath(parentPath(QDir::cleanPath(destination)));
    if (renameFolder(source, destination)) {
        // The step runs while the folder stands at its new place; without a step the rename alone
        // completes the move.
        if (!commit.step || commit.step())
            return true;
        // The folder goes back, and an empty destination that stood there before with it.
        if (::rename(QFile::encodeName(destination).constData(),
                     QFile::encodeName(source).constData())
            == 0) {
            if (destinationExisted)
                QDir().mkdir(destination);
        }
        return stepFailed();
    }

    // Nothing is overwritten here, unlike in the other moveDirectory: a replaced file could not be
    // brought back by undoCopy. The record then holds only new files and links, and marks the
    // folders that were there before.
    EntryCopier copier(destination, false, progress, commit.stop);
    const auto undoCopy = [&] {
        removeCopied(destination, copier.copied(), true);
        if (!destinationExisted)
            QDir().rmdir(destination);
    };
    if (!copyInto(copier, source, destination, true, error)) {
        undoCopy();
        return false;
    }
    // Both trees still exist while the step runs, so a refusal needs only the copy removed and the
    // source has not been touched.
    if (commit.step && !commit.step()) {
        undoCopy();
        return stepFailed();
    }

    // `made` speaks of the destination, so it must not spare folders of the source; hence false.
    // Files that appeared in the source during the copy are not in the record and stay, as do the
    // folders holding them, and their relative paths go to `leftovers`.
    removeCopied(source, copier.copied(), false);
    if (!QDir().rmdir(source) && commit.leftovers) {
        walkTree(source, true, [&](const TreeEntry &entry) {
            commit.leftovers->append(entry.relativePath);
            return true;
        });
    }
    return true;
}

// Removes from `destination` the entries that `source` has under the same relative path and of the
// same kind; contents and sizes are not compared. With "a" in both and "b" only in the
// destination, "a" goes, "b" stays and the result is false. The destination folder itself is kept.
bool removeCopyOf(const QString &source, const QString &destination)
{
    std::vector<CopiedEntry> entries;
    walkTree(destination, true, [&](const TreeEntry &entry) {
        const QFileInfo original(source + QLatin1Char('/') + entry.relativePath);
        if (original.exists() || original.isSymLink()) {
            if (kindOf(original) == entry.kind)
                entries.push_back({entry.relativePath, entry.kind, true});
        }
        return true;
    });
    // Removal waits until the walk has ended, so the tree does not change while it is being
    // listed.
    removeCopied(destination, entries, false);
    return !hasEntries(destination);
}

// Asks in both directions, so the order of the arguments does not matter; equal paths overlap.
bool pathsOverlap(const QString &first, const QString &second)
{
    const QString a = resolvedPath(first);
    const QString b = resolvedPath(second);
    return liesWithin(a, b) || liesWithin(b, a);
}

bool syncFileSystem(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs flushes the whole file system that holds `path`, so one call after a copy covers all
    // files written there.
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

void setCopyFault(const CopyFault &fault)
{
    CopyFaultSlot &slot = copyFaultSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Copies already running keep the fault they started with, while renameFolder reads the slot
    // at each call.
    slot.fault = fault;
}

bool checkDirWritable(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() && info.isWritable();

    // The highest missing folder must be found before mkpath creates it. For "/data/games/new"
    // with only "/data" present it is "/data/games", and removing that takes away all that the
    // trial made.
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
        removeTree(topmostMissing);
    return created;
}

namespace {

struct DirWritableAnswer
{
    std::mutex mutex;
    std::function<bool(const QString &)> answer;
};

DirWritableAnswer &dirWritableAnswer()
{
    static DirWritableAnswer instance;
    return instance;
}

} // namespace

void setDirWritableAnswer(std::function<bool(const QString &path)> answer)
{
    DirWritableAnswer &slot = dirWritableAnswer();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.answer = std::move(answer);
}

bool isDirWritable(const QString &path)
{
    {
        DirWritableAnswer &slot = dirWritableAnswer();
        std::function<bool(const QString &)> answer;
        {
            std::lock_guard<std::mutex> lock(slot.mutex);
            // The function is copied under the lock and called after its release, so it may itself
            // call setDirWritableAnswer without a deadlock.
            answer = slot.answer;
        }
        if (answer)
            return answer(path);
    }
    if (QDir::cleanPath(path) == QLatin1String("/"))
        return true;
    if (QFileInfo::exists(path)) {
        // Creating a real file also notices what permission bits do not show, such as a read-only
        // mount. QTemporaryFile removes the file when `probe` goes out of scope.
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
    // A missing folder, a plain file and an empty path all give 0, the same as an empty folder.
    if (path.isEmpty() || !std::filesystem::is_directory(root, ec))
        return 0;
    qint64 total = 0;
    addFileSizes(root, total);
    return total;
}

// Works on the text alone: "/a//b" gives "/a", "/a" gives "/" and "a" gives an empty text. A path
// of slashes only, or an empty one, is returned unchanged; resolvedPath and checkDirWritable end
// their loops on that.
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
    // Without the Unicode option \w means ASCII letters, digits and "_", so "/games/a-b" and names
    // with accented letters do not match. An empty path does.
    static const QRegularExpression allowed(QStringLiteral("^[\\w\\s:/\\\\]*$"));
    return allowed.match(path).hasMatch();
}

bool hasIllegalPathChars(const QString &path)
{
    // The pattern is not anchored, so one such character anywhere is enough. The "^" stands last
    // in the brackets and is therefore an ordinary character.
    static const QRegularExpression illegal(QStringLiteral("[?&*\"<>|%#@^]"));
    return illegal.match(path).hasMatch();
}

bool isValidDrivePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    return path.size() <= 2 || path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'));
}

// Trims blanks at both ends of each component and keeps those inside names: " / a /b " gives
// "/a/b". A single trailing "/" is lost, as in "/games/", which gives "/games".
std::wstring trimPathComponents(const std::wstring &path)
{
    // The root is a leading "/", also when blanks stand before it.
    const std::size_t lead = path.find_first_not_of(L" \t\r\n");
    const bool absolute = lead != std::wstring::npos && path[lead] == L'/';
    std::wstring body;
    std::size_t start = absolute ? lead + 1 : 0;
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
        // The separator is added only once `body` has text, so empty components at the start
        // vanish, while one in the middle stays: "a//b" is unchanged.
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
