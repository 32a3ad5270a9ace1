/*
 * Fetches an upgrade package, checks it and unpacks it under the root, then records the version in
 * the repository. run leads through check, download, verify and unpack, and the first result other
 * than kSuccess ends the chain. The package is written under a .part name and gets its own name
 * only once verify, which also fetches a signature, has passed. m_launcher decides between merging
 * the unpacked files into the root and filling a version folder.
 */
#include "SilentUpgrade.h"

#include "Bit7zHelper.h"
#include "Directories.h"
#include "RepositoryModel.h"
#include "http.h"
#include "security/PackageSignature.h"
#include "utils.h"

#include <spdlog/spdlog.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

// m_version is computed from m_item, since the parameter has been moved from by then; m_item
// therefore has to be declared before m_version in the class.
SilentUpgrade::SilentUpgrade(CheckUpgradeItem item, bool launcher, QString root,
                             QString downloadFolder, std::function<bool()> mayContinue)
    : m_item(std::move(item))
    , m_launcher(launcher)
    , m_root(std::move(root))
    , m_downloadFolder(std::move(downloadFolder))
    , m_version(versionFolder(m_item.latest))
    , m_mayContinue(std::move(mayContinue))
{
}

QString SilentUpgrade::versionFolder(const std::string &latest)
{
    static const QRegularExpression fourNumbers(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$"));
    const QString version = QString::fromStdString(latest).remove(QLatin1Char('w'));
    return fourNumbers.match(version).hasMatch() ? version : QString();
}

// A name with a slash could put the file outside the download folder: "a/b.7z" and ".." both
// become "package", while "b.7z" is kept.
QString SilentUpgrade::packageName(const std::string &fileName)
{
    const QString name = QString::fromStdString(fileName);
    const bool bare = !name.isEmpty() && !name.contains(QLatin1Char('/'))
                      && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
                      && name != QLatin1String("..");
    return bare ? name : QStringLiteral("package");
}

SilentUpgrade::Result SilentUpgrade::run(RepositoryModel &repository)
{
    if (const Result checked = check(); checked != kSuccess)
        return checked;
    if (!QDir().mkpath(m_downloadFolder)) {
        SPDLOG_ERROR("silent upgrade: cannot create {}", m_downloadFolder.toStdString());
        return kDownload;
    }
    const QString archive = QDir(m_downloadFolder).filePath(packageName(m_item.file_name));
    const QString part = archive + QStringLiteral(".part");
    // A leftover from an earlier run is dropped; downloads start from byte 0 and are not resumed.
    QFile::remove(part);
    Result result = download(part);
    if (result == kSuccess)
        result = verify(part);
    if (result == kSuccess) {
        // QFile::rename does not overwrite, so an older archive has to go first.
        QFile::remove(archive);
        result = QFile::rename(part, archive) ? unpack(archive) : kUnpack;
    }
    QFile::remove(part);
    QFile::remove(archive);
    if (result != kSuccess)
        return result;

    const QString version = QString::fromStdString(m_item.latest);
    if (m_launcher) {
        // Reading the value back is how a failed store is noticed. The launcher keeps latest as
        // given, including any w, while the other branch stores the folder name.
        repository.setUpgradeLauncherVersion(version);
        return repository.upgradeLauncherVersion() == version ? kSuccess : kSettings;
    }
    repository.setUpgradeUnzippedSilentVersion(m_version);
    return repository.upgradeUnzippedSilentVersion() == m_version ? kSuccess : kSettings;
}

SilentUpgrade::Result SilentUpgrade::check() const
{
    if (m_version.isEmpty() || m_item.upgrade_url.empty() || m_item.size <= 0 || m_root.isEmpty()) {
        SPDLOG_ERROR("silent upgrade: unusable record, latest {} size {}", m_item.latest, m_item.size);
        return kCheck;
    }
    if (!m_launcher
        && Util::compareVersion(QByteArray::fromStdString(m_item.latest), Util::clientVersion())
               != Util::kFirstNewer) {
        SPDLOG_ERROR("silent upgrade: {} is not newer than the running client", m_item.latest);
        return kCheck;
    }
    return kSuccess;
}

// kSuccess does not mean a complete file: a short range ends the loop normally, and verify
// compares the size. The file is closed on return, so buffered bytes are written out before verify
// opens it.
SilentUpgrade::Result SilentUpgrade::download(const QString &part) const
{
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly)) {
        SPDLOG_ERROR("silent upgrade: cannot write {}", part.toStdString());
        return kDownload;
    }
    const qint64 total = m_item.size;
    qint64 offset = 0;
    while (offset < total) {
        // Asked once before each range, so a stop takes effect between requests, not during one.
        if (!m_mayContinue()) {
            SPDLOG_WARN("silent upgrade: download ended at {} of {} bytes", offset, total);
            return kDownload;
        }
        // Range ends are inclusive. If the total were 2500 and kRangeBytes 1000, the requests
        // would be 0-999, 1000-1999 and 2000-2499.
        const qint64 last = std::min(offset + kRangeBytes, total) - 1;
        const qint64 wanted = last - offset + 1;
        const std::string range = "Range:bytes=" + std::to_string(offset) + "-" + std::to_string(last);
        std::string body;
        HTTP http;
        const bool completed = http.get(m_item.upgrade_url, {range}, body);
        const int status = http.getResponseCode();
        // The package ends before the record's size: the size check tells.
        if (completed && status == 416)
            break;
        // Status 200 means the server ignored the range and sent the entire package. That fits
        // only at offset 0; later it would append the start of the file again, so it fails.
        const bool whole = completed && status == 200 && offset == 0;
        if (!completed || (status != 206 && !whole) || body.empty()) {
            SPDLOG_ERROR("silent upgrade: range {}-{} failed, status {} transport {}", offset, last,
                         status, http.getErrorCode());
            return kDownload;
        }
        if (file.write(body.data(), qint64(body.size())) != qint64(body.size())) {
            SPDLOG_ERROR("silent upgrade: cannot write {}", part.toStdString());
            return kDownload;
        }
        offset += qint64(body.size());
        if (whole || qint64(body.size()) < wanted)
            break;
    }
    return kSuccess;
}

SilentUpgrade::Result SilentUpgrade::verify(const QString &part) const
{
    QFile file(part);
    if (!file.open(QIODevice::ReadOnly) || file.size() != m_item.size) {
        SPDLOG_ERROR("silent upgrade: package size {} instead of {}", file.size(), m_item.size);
        return kPackage;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(&file);
    // toHex writes lower case, so the record's checksum is lowered too. An empty checksum is
    // refused, not skipped.
    const QByteArray expected = QByteArray::fromStdString(m_item.package_md5).toLower();
    if (expected.isEmpty() || md5.result().toHex() != expected) {
        SPDLOG_ERROR("silent upgrade: package checksum does not match \"{}\"", m_item.package_md5);
        return kPackage;
    }
    return verifySignature(part);
}

SilentUpgrade::Result SilentUpgrade::verifySignature(const QString &part) const
{
    const QUrl address = PackageSignature::signatureUrl(
        QUrl(QString::fromStdString(m_item.upgrade_url), QUrl::StrictMode));
    std::string signature;
    HTTP http;
    // Without the status test the body of an error page would be taken for the signature.
    if (!http.get(address.toString(QUrl::FullyEncoded).toStdString(), {}, signature)
        || http.getResponseCode() != 200) {
        SPDLOG_ERROR("silent upgrade: package check failed: no signature, status {} transport {}",
                     http.getResponseCode(), http.getErrorCode());
        return kPackage;
    }
    // O_NOFOLLOW makes the open fail if the part file is a symbolic link; reason then keeps its
    // initial text for the log.
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    QString reason = QStringLiteral("cannot open the package");
    const bool verified
        = fd >= 0 && PackageSignature::verifyPackage(fd, QByteArray::fromStdString(signature), &reason);
    if (fd >= 0)
        ::close(fd);
    if (!verified) {
        SPDLOG_ERROR("silent upgrade: package check failed: {}", reason.toStdString());
        return kPackage;
    }
    return kSuccess;
}

SilentUpgrade::Result SilentUpgrade::unpack(const QString &archive) const
{
    const QDir root(m_root);
    const QString target = m_launcher ? root.absolutePath() : root.filePath(m_version);
    // Both kinds unpack into a stage beside their place, so that a failed attempt leaves the
    // root as it was.
    const QString stage = m_launcher ? root.filePath(QStringLiteral("launcher.partial"))
                                     : target + QStringLiteral(".partial");
    // What an interrupted run left in the stage must not mix with the new files.
    Util::removeTree(stage);

    bool failed = false;
    const auto helper = std::make_shared<Bit7zHelper>();
    // Errors from extract arrive through this callback. The flag lives on the stack and is read
    // right after extract, so the callback must have run by then.
    helper->setExceptionCallback([&failed](const BitException &error) {
        SPDLOG_ERROR("silent upgrade: unpacking failed: {}", error.what());
        failed = true;
    });
    helper->extract(archive, stage, QString());
    if (failed || !place(stage, target)) {
        Util::removeTree(stage);
        return kUnpack;
    }
    return kSuccess;
}

bool SilentUpgrade::place(const QString &stage, const QString &target) const
{
    if (m_launcher) {
        // The launcher's files join the version folders in the root.
        Util::FileErrorInfo error;
        if (Util::moveDirectory(stage, target, {}, &error))
            return true;
        SPDLOG_ERROR("silent upgrade: cannot move {} into {}: {}", stage.toStdString(),
                     target.toStdString(), error.text.toStdString());
        return false;
    }
    // A folder left from an earlier unpack of this version would block the rename.
    Util::removeTree(target);
    if (QDir().rename(stage, target))
        return true;
    SPDLOG_ERROR("silent upgrade: cannot rename {} to {}", stage.toStdString(),
                 target.toStdString());
    return false;
}
