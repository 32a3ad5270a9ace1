/*
 * Hashes the downloaded package files one after another and compares each digest with the launcher
 * list. The starting thread copies digests, version and total size into members, and the job then
 * works from those copies. The job first checks that the files exist, then hashes them in small
 * chunks, so that a stop takes effect between two reads. The verdict goes into the message queue
 * ahead of the closing ThreadEnded.
 */
#include "worker/WorkerDlVerify.h"

#include "LauncherConfig.h"
#include "worker/PackageDigest.h"
#include "worker/PackageFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <spdlog/spdlog.h>

namespace {

constexpr qint64 kReadSize = 16384;

} // namespace

WorkerDlVerify::WorkerDlVerify(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerDlVerify"))
{}

WorkerDlVerify::~WorkerDlVerify()
{
    stopAndWait();
}

void WorkerDlVerify::start()
{
    LauncherConfig *const edition = config();
    m_md5s = edition->getCheckMd5List();
    m_version = edition->getGameVersion(true);
    m_totalSize = edition->getTotalSize();
    WorkerBase::start();
}

// A stop in the middle of a file still returns a digest, that of the bytes read so far, so the
// caller has to test the status before it uses the result.
QByteArray WorkerDlVerify::fileMd5(const QString &path)
{
    if (status() == Stopped)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("[WorkerDlVerify] file:{} open fail: {}", path.toStdString(),
                     file.errorString().toStdString());
        postMessage(WorkerCode::FileOpenError, progress(), QStringLiteral("file open fail"), path);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    const qint64 size = file.size();
    qint64 read = 0;
    while (status() != Stopped && read < size) {
        const QByteArray chunk = file.read(kReadSize);
        // A file that yields no more bytes before its reported size is reached ends the loop here;
        // otherwise read would stay below size and the loop would spin until a stop.
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
        read += chunk.size();
        // Runs on across the files, so the progress is a share of the whole edition and does not
        // fall back when the next file begins.
        m_hashed += chunk.size();
        m_progress = PackageDigest::progress(m_hashed, m_totalSize);
    }
    return hash.result();
}

void WorkerDlVerify::run()
{
    WorkerBase::run();
    // The digest list decides how many files are expected: three digests ask for the packages 0, 1
    // and 2.
    const int count = m_md5s.size();
    const QString folder = config()->getDownloadPath();
    QStringList names;
    QStringList missing;
    for (int i = 0; i < count; ++i) {
        names.append(PackageFiles::name(m_version, i, true));
        if (!QFileInfo::exists(folder + QLatin1Char('/') + names.last()))
            missing.append(names.last());
    }
    if (!missing.isEmpty()) {
        const QString joined = missing.join(QLatin1Char(','));
        SPDLOG_ERROR("[WorkerDlVerify] file: ({}) not exit", joined.toStdString());
        postMessage(WorkerCode::InstallFileMissing, progress(),
                    QStringLiteral("file: (%1) not exit").arg(joined), joined);
        postMessage(WorkerCode::ThreadEnded, -1);
        return;
    }

    QStringList failed;
    for (int i = 0; i < count; ++i) {
        // Counted from one: package 0 is announced as "1".
        postMessage(WorkerCode::VerifyFileNumber, progress(), {}, QString::number(i + 1));
        if (status() == Stopped)
            break;
        SPDLOG_INFO("[WorkerDlVerify] start dlVerify file:{} ", names[i].toStdString());
        const QByteArray digest = fileMd5(folder + QLatin1Char('/') + names[i]);
        // A stop cuts the hash short: the file was not judged.
        if (status() == Stopped)
            break;
        if (!PackageDigest::matches(digest, m_md5s.at(i).toString())) {
            SPDLOG_ERROR("[WorkerDlVerify] file:{} md5:{} curMd5:{} compare fail",
                         names[i].toStdString(), m_md5s.at(i).toString().toStdString(),
                         digest.toHex().toStdString());
            failed.append(names[i]);
        } else {
            SPDLOG_INFO("[WorkerDlVerify] finish dlVerify file:{}", names[i].toStdString());
        }
    }
    // A stop outranks the mismatches: names already collected in failed are logged but not posted,
    // and the run ends with ThreadEnded alone.
    if (status() == Stopped) {
        SPDLOG_INFO("[WokrerDlVerify] worker real quit");
    } else if (!failed.isEmpty()) {
        const QString joined = failed.join(QLatin1Char(','));
        postMessage(WorkerCode::FileVerifyFailed, progress(),
                    QStringLiteral("file: (%1) md5 error").arg(joined), joined);
    } else {
        SPDLOG_INFO("[Worker] WorkerDlVerify success");
        postMessage(WorkerCode::Success, 100, PackageDigest::verifyingText());
    }
    postMessage(WorkerCode::ThreadEnded, -1);
}
