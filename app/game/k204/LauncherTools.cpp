#include "LauncherTools.h"

#include "Directories.h"
#include "DiskUtil.h"
#include "File.h"
#include "EditionEvents.h"
#include "Installed.h"
#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "ReplyParsing.h"
#include "utils/PathJoin.h"
#include "utils/TitlePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include <cstring>

namespace {

constexpr qint64 kSignatureWindow = 65536;
constexpr qint64 kSignatureHeader = 32;
constexpr qint64 kSignatureSearchLimit = 16 * 1024 * 1024;
constexpr char kSignature[6] = {'7', 'z', '\xBC', '\xAF', '\x27', '\x1C'};

const QStringList kShaderPatterns{QStringLiteral("*.ushaderbytecode"),
                                  QStringLiteral("*.ushaderbytecodeindex")};
const QStringList kPackagePatterns{QStringLiteral("*.pak"), QStringLiteral("*.index")};
const QStringList kMainPackagePrefixes{QStringLiteral("data"), QStringLiteral("scripts"),
                                       QStringLiteral("prev-"), QStringLiteral("patch"),
                                       QStringLiteral("maps-")};
const QStringList kCloudFileSysKeep{QStringLiteral("firstpack"), QStringLiteral("res")};

quint32 littleEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// True when a 7z signature header with a matching start-header CRC starts at `at`.
bool isSignatureHeader(const char *at)
{
    if (std::memcmp(at, kSignature, sizeof kSignature) != 0)
        return false;
    const auto crc = ::crc32(0L, reinterpret_cast<const Bytef *>(at + 12), 20);
    return static_cast<quint32>(crc) == littleEndian32(at + 8);
}

// The files of `folder` (not its subfolders) that match one of the patterns.
QStringList filesMatching(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        files.append(entry.filePath());
    return files;
}

// The archive that starts at `base` in an open package, as libarchive reads it.
struct EmbeddedArchive
{
    QFile &file;
    qint64 base;
    QByteArray block;

    static constexpr qint64 kLookAhead = 256 * 1024;

    static la_ssize_t read(struct archive *, void *data, const void **buffer)
    {
        auto *self = static_cast<EmbeddedArchive *>(data);
        self->block = self->file.read(kLookAhead);
        *buffer = self->block.constData();
        return self->file.error() == QFileDevice::NoError ? self->block.size() : -1;
    }

    static la_int64_t seek(struct archive *, void *data, la_int64_t offset, int whence)
    {
        auto *self = static_cast<EmbeddedArchive *>(data);
        qint64 target = offset;
        if (whence == SEEK_SET)
            target += self->base;
        else if (whence == SEEK_CUR)
            target += self->file.pos();
        else
            target += self->file.size();
        if (target < self->base || !self->file.seek(target))
            return ARCHIVE_FATAL;
        return target - self->base;
    }

    static la_int64_t skip(struct archive *archive, void *data, la_int64_t request)
    {
        auto *self = static_cast<EmbeddedArchive *>(data);
        const qint64 from = self->file.pos() - self->base;
        const la_int64_t to = seek(archive, data, from + request, SEEK_SET);
        return to < 0 ? 0 : to - from;
    }
};

// The sum of the unpacked sizes of the archive's files, or -1 when it cannot be read.
qint64 unpackedSize(QFile &file, qint64 position)
{
    if (!file.seek(position))
        return -1;
    EmbeddedArchive source{file, position, {}};
    struct archive *archive = archive_read_new();
    archive_read_support_format_7zip(archive);
    archive_read_set_read_callback(archive, &EmbeddedArchive::read);
    archive_read_set_seek_callback(archive, &EmbeddedArchive::seek);
    archive_read_set_skip_callback(archive, &EmbeddedArchive::skip);
    archive_read_set_callback_data(archive, &source);
    qint64 total = -1;
    if (archive_read_open1(archive) == ARCHIVE_OK) {
        total = 0;
        struct archive_entry *entry = nullptr;
        int status;
        while ((status = archive_read_next_header(archive, &entry)) == ARCHIVE_OK) {
            if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size_is_set(entry))
                total += archive_entry_size(entry);
        }
        if (status != ARCHIVE_EOF)
            total = -1;
    }
    archive_read_free(archive);
    return total;
}

bool startsWithAny(const QString &name, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

LauncherTools *LauncherTools::instance()
{
    static LauncherTools *const tools = new LauncherTools();
    return tools;
}

bool LauncherTools::findSignature(QIODevice &file, qint64 &position)
{
    QByteArray window;
    qint64 passed = 0;
    for (;;) {
        const qint64 wanted = kSignatureWindow - window.size();
        const QByteArray more = file.read(wanted);
        if (more.isEmpty() && wanted > 0 && !file.atEnd())
            return false; // a read error
        window += more;
        const bool atEnd = more.size() < wanted;
        for (qint64 at = 0; at + kSignatureHeader <= window.size(); ++at) {
            if (window.at(at) == '7' && isSignatureHeader(window.constData() + at)) {
                position = passed + at;
                return true;
            }
        }
        if (atEnd)
            return false;
        // The last bytes stay, so that a header across the windows' border is found.
        passed += window.size() - kSignatureHeader;
        window = window.right(kSignatureHeader);
        if (passed > kSignatureSearchLimit)
            return false;
    }
}

bool LauncherTools::get7zSize(const QString &path, qint64 &fileSize, qint64 &unpackedTotal,
                              qint64 &position)
{
    QFile file(path);
    qint64 found = 0;
    if (!file.open(QIODevice::ReadOnly) || !findSignature(file, found))
        return false;
    const qint64 unpacked = unpackedSize(file, found);
    if (unpacked < 0)
        return false;
    unpackedTotal += unpacked;
    fileSize = file.size();
    position = found;
    return true;
}

qint64 LauncherTools::freeSpace(const QString &path)
{
    return Util::getDiskStatus(path);
}

int LauncherTools::repair(int edition)
{
    return repair(edition, LauncherConfig::instanceOf(edition)->getInstallPath());
}

int LauncherTools::repair(int edition, const QString &installFolder)
{
    const auto events = Installed<EditionEvents>::current();
    events->repairStarted(edition);
    QString text;
    const int code = runRepair(edition, installFolder, text);
    SPDLOG_INFO("[k204] repair edition {}: {} {}", edition, code, text.toStdString());
    events->repairFinished(edition, code, text);
    return code;
}

int LauncherTools::runRepair(int edition, const QString &installFolder, QString &text)
{
    markForceCompareIn(installFolder);
    const QString game = joinPath(installFolder, QLatin1String(TitlePaths::gameExe));
    if (!QFileInfo(game).isFile()) {
        text = QStringLiteral("can't find game,path:%1").arg(installFolder);
        return RepairGameMissing;
    }
    postLauncherReport(edition, QStringLiteral("Repair"),
                       QStringLiteral("start repairs from the ZorvaGames Platform"));

    const QString install = joinPath(installFolder, QString());
    const QString patch = joinPath(install, QLatin1String(TitlePaths::patchFolder));
    if (QFileInfo(patch).isDir()) {
        auto removeFolder = [&](const QString &folder) {
            if (!QFileInfo::exists(folder) || Util::removeTree(folder))
                return true;
            text = QStringLiteral("delete bin error,path:%1").arg(folder);
            return false;
        };
        if (!removeFolder(joinPath(patch, QStringLiteral("Bin"))))
            return RepairDeleteFailed;

        QStringList files;
        const QString content = joinPath(patch, QStringLiteral("Content"));
        const bool mainWithCloudFileSys
            = edition == 0
              && QFileInfo::exists(joinPath(install, QLatin1String(TitlePaths::cloudFileSys)));
        if (mainWithCloudFileSys) {
            if (!removeFolder(content))
                return RepairDeleteFailed;
        } else {
            files = filesMatching(joinPath(content, QStringLiteral("Shaders")), kShaderPatterns);
            const QString paks = joinPath(content, QStringLiteral("Paks"));
            if (QFileInfo::exists(paks)) {
                if (edition == 0) {
                    for (const QString &file : filesMatching(paks, kPackagePatterns)) {
                        if (startsWithAny(QFileInfo(file).fileName().toLower(),
                                          kMainPackagePrefixes))
                            files.append(file);
                    }
                } else if (!removeFolder(paks)) {
                    return RepairDeleteFailed;
                }
            }
        }
        const QString curVersion = joinPath(patch, QStringLiteral("cur_version.txt"));
        if (QFileInfo::exists(curVersion))
            files.append(curVersion);
        for (const QString &file : files) {
            if (!QFile::remove(file)) {
                text = QStringLiteral("delete file fail,path:%1").arg(file);
                return RepairDeleteFailed;
            }
        }

        removeAllExcept(joinPath(install, QLatin1String(TitlePaths::cloudFileSys)),
                        kCloudFileSysKeep);

        const QString setup = joinPath(patch, QStringLiteral("Misc/setup"));
        QDir().mkpath(joinPath(patch, QStringLiteral("Misc")));
        QFile marker(setup);
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            text = QStringLiteral("create setup fail");
            return RepairDeleteFailed;
        }
    }

    // xcopy /e /r /y: every subfolder, empty ones too, read-only targets replaced.
    Util::FileErrorInfo error;
    if (!Util::copyTree(joinPath(install, QLatin1String(TitlePaths::backupFolder)), install, true,
                        true, {}, &error)) {
        SPDLOG_ERROR("[k204] repair: backup copy failed: {}", error.text.toStdString());
        text = QStringLiteral("copy backup fail,path:%1").arg(installFolder);
        return RepairCopyFailed;
    }
    text = QStringLiteral("repair success");
    return RepairSuccess;
}

void LauncherTools::removeAllExcept(const QString &folder, const QStringList &keep)
{
    if (!QFileInfo(folder).isDir())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                             | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!keep.contains(entry.fileName()))
            Util::removeTree(entry.filePath());
    }
}

void LauncherTools::markForceCompare(int edition)
{
    markForceCompareIn(LauncherConfig::instanceOf(edition)->getInstallPath());
}

void LauncherTools::markForceCompareIn(const QString &installFolder)
{
    const QString path = joinPath(installFolder, QStringLiteral("Client\\patch_dat"));
    if (!QFileInfo(path).isFile())
        return;
    QJsonObject document
        = replyparsing::parseDocument(Util::File::readFromFile(path).toUtf8()).object();
    if (!document.contains(QStringLiteral("force_cmp_files")))
        return;
    document.insert(QStringLiteral("force_cmp_files"), 1);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        SPDLOG_ERROR("[k204] cannot write {}: {}", path.toStdString(),
                     file.errorString().toStdString());
}
