/*
 * Verifies packages in parallel with the download, using the download records as the shared state
 * between the two. Each pass of the loop picks a package whose record says "complete", hashes it,
 * and writes either its verified mark or an entry in the failure list; both make later passes skip
 * it. m_handled counts the packages dealt with and ends the loop when it reaches the package
 * count. When nothing is ready, the loop sleeps and asks the records again.
 */
#include "worker/WorkerDlVerifySync.h"

#include "LauncherConfig.h"
#include "utils/PipelineTiming.h"
#include "worker/DlTaskList.h"
#include "worker/PackageDigest.h"
#include "worker/PackageFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <spdlog/spdlog.h>

WorkerDlVerifySync::WorkerDlVerifySync(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerDlVerifySync"))
    , m_records(config()->settings())
{}

WorkerDlVerifySync::~WorkerDlVerifySync()
{
    stopAndWait();
}

void WorkerDlVerifySync::start()
{
    LauncherConfig *const edition = config();
    m_md5s = edition->getCheckMd5List();
    m_sizes = edition->getGameSizeList();
    m_version = edition->getGameVersion(true);
    m_totalSize = edition->getTotalSize();
    m_packageCount = edition->getPackageCount();
    WorkerBase::start();
}

bool WorkerDlVerifySync::isVerified(int index) const
{
    return m_records.value(EditionSettings::Download, PackageFiles::key(index, "verify_complete"))
        .toBool();
}

// True as well for an edition of zero packages, in which case run ends at once with Success.
bool WorkerDlVerifySync::allVerified() const
{
    for (int i = 0; i < m_packageCount; ++i) {
        if (!isVerified(i))
            return false;
    }
    return true;
}

QByteArray WorkerDlVerifySync::getFileMd5(const QString &path, int index)
{
    if (status() == Stopped)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("[WorkerDlVerifySync] file:{} open fail", path.toStdString());
        postMessage(WorkerCode::FileOpenError, progress(),
                    QStringLiteral("[WorkerDlVerifySync]  file:%1 open fail").arg(path), path,
                    QStringLiteral("OpenFileError"));
        return {};
    }
    const qint64 expected = static_cast<qint64>(m_sizes.at(index).toDouble());
    // A longer file is cut and a shorter one extended to the listed size, so the loop below reads
    // exactly the expected bytes. The bytes added to a short file are not the package's data, so
    // the blocks they fall in show up as bad.
    if (file.size() != expected && !QFile::resize(path, expected)) {
        SPDLOG_ERROR("[WorkerDlVerifySync] fileIdx:{} sizeError, cur:{} local:{}", index, expected,
                     file.size());
        return {};
    }

    const QJsonArray blocks = config()->getCheckDataMd5s(index).toArray();
    QCryptographicHash whole(QCryptographicHash::Md5);
    QStringList bad;
    qint64 read = 0;
    // The block number k moves in step with the digest list. A package of 25 MiB gives k = 0 and 1
    // with 10 MiB each and k = 2 with the remaining 5 MiB.
    for (int k = 0; status() != Stopped && read < expected; ++k) {
        const QByteArray block = file.read(DlTaskList::kBlockSize);
        if (block.isEmpty())
            break;
        const QByteArray digest = QCryptographicHash::hash(block, QCryptographicHash::Md5);
        if (!PackageDigest::matches(digest, blocks.at(k).toString()))
            bad.append(QString::number(k));
        // The same buffer feeds the block digest and the whole-file digest, so the file is read
        // once for both.
        whole.addData(block);
        read += block.size();
        m_hashed += block.size();
        m_progress = PackageDigest::progress(m_hashed, m_totalSize);
    }
    // Also reached after a stop: bad blocks found until then are recorded, although run does not
    // judge the package itself.
    if (!bad.isEmpty()) {
        SPDLOG_ERROR("[WorkerDlVerifySync] verify fileIdx:{} fail, errorDataIdxs:{}", index,
                     bad.join(QLatin1Char(',')).toStdString());
        m_records.setValue(EditionSettings::Download, PackageFiles::key(index, "error_subs"), bad);
    }
    return whole.result();
}

// Rebuilds the counters from the records, so a second start resumes where the records stand. With
// packages 0 and 2 of three verified, m_hashed starts at their two sizes, m_handled holds 0 and 2,
// and the number posted is "2".
void WorkerDlVerifySync::loadVerified()
{
    m_handled.clear();
    m_hashed = 0;
    for (int i = 0; i < m_md5s.size(); ++i) {
        if (isVerified(i)) {
            m_hashed += static_cast<qint64>(m_sizes.at(i).toDouble());
            m_handled.append(i);
        }
    }
    m_progress = PackageDigest::progress(m_hashed, m_totalSize);
    postMessage(WorkerCode::VerifyFileNumber, progress(), {}, QString::number(m_handled.size()));
}

void WorkerDlVerifySync::addHandled(int index)
{
    // Each index may be in the list only once, because run compares the list's size with the
    // package count; a duplicate would end the run with a package still unchecked.
    if (!m_handled.contains(index))
        m_handled.append(index);
}

// Picks the lowest index that is complete and neither verified nor failed, so packages need not
// finish in order: with 0 verified, 1 still loading and 2 complete, the result is 2. The answer -1
// means that nothing is ready now, not that the work is over.
int WorkerDlVerifySync::nextPackage()
{
    const QStringList failed
        = m_records.value(EditionSettings::Download, QStringLiteral("download/verify_fails"))
              .toStringList();
    for (int i = 0; i < m_packageCount; ++i) {
        // Ready once its download is complete, in full-pack mode as well.
        if (!m_records.value(EditionSettings::Download, PackageFiles::key(i, "complete")).toBool())
            continue;
        if (failed.contains(QString::number(i)) || isVerified(i)) {
            addHandled(i);
            continue;
        }
        return i;
    }
    return -1;
}

void WorkerDlVerifySync::addVerifyFail(int index)
{
    // Reads, extends and writes the list within one edit call. An index that is already there is
    // left alone, so a repeated failure does not lengthen the list.
    m_records.edit(EditionSettings::Download, [index](QSettings &records) {
        const QString key = QStringLiteral("download/verify_fails");
        QStringList failed = records.value(key).toStringList();
        if (!failed.contains(QString::number(index))) {
            failed.append(QString::number(index));
            records.setValue(key, failed);
        }
    });
}

void WorkerDlVerifySync::run()
{
    WorkerBase::run();
    loadVerified();
    const QString folder = config()->getDownloadPath();
    while (status() != Stopped) {
        if (allVerified()) {
            SPDLOG_INFO("[WorkerDlVerifySync] all file finish");
            break;
        }
        // The way out when some packages failed: with two of three verified and one in the failure
        // list, allVerified stays false, but all three are handled.
        if (m_handled.size() >= m_packageCount) {
            SPDLOG_INFO("[WorkerDlVerifySync] file count max");
            break;
        }
        const int index = nextPackage();
        if (index < 0) {
            SPDLOG_INFO("[WorkerDlVerifySync] wait 1000ms");
            // A stop during the sleep is noticed when the sleep ends, so the period also bounds
            // how long a waiting destructor may take.
            QThread::msleep(pipelinePeriodMs(PipelinePeriod::SyncWait));
            continue;
        }
        // The package joins the list before it is hashed, so the number posted counts the one now
        // being worked on.
        if (!m_handled.contains(index)) {
            m_handled.append(index);
            postMessage(WorkerCode::VerifyFileNumber, progress(), {},
                        QString::number(m_handled.size()));
        }
        const QString name = PackageFiles::name(m_version, index, true);
        const QString path = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path)) {
            postMessage(WorkerCode::InstallFileMissing, progress(),
                        QStringLiteral("[WorkerDlVerifySync] file:%1 not exist").arg(name), name,
                        QStringLiteral("FileNotExistError"));
            SPDLOG_ERROR("[WorkerDlVerifySync] file:{} not exist", name.toStdString());
            // Without this entry nextPackage would return the same absent file on every pass, and
            // the loop would post the same error without end.
            addVerifyFail(index);
            continue;
        }
        SPDLOG_INFO("[WorkerDlVerifySync] start dlVerify file:{} ", name.toStdString());
        const QByteArray digest = getFileMd5(path, index);
        // Must come before the comparison: after a stop the digest is null or covers part of the
        // file, and judging it would put the package in the failure list.
        if (status() == Stopped)
            break;
        const QString expected = m_md5s.at(index).toString();
        if (!PackageDigest::matches(digest, expected)) {
            const QString current = QString::fromLatin1(digest.toHex());
            postMessage(WorkerCode::FileVerifyFailed, progress(),
                        QStringLiteral("[WorkerDlVerifySync] file:%1 md5:%2 curMd5:%3 compare fail")
                            .arg(name, expected, current),
                        name, QStringLiteral("CompareError"));
            SPDLOG_ERROR("[WorkerDlVerifySync] file:{} md5:{} curMd5:{} compare fail",
                         name.toStdString(), expected.toStdString(), current.toStdString());
            addVerifyFail(index);
        } else {
            m_records.setValue(EditionSettings::Download,
                               PackageFiles::key(index, "verify_complete"), 1);
            SPDLOG_INFO("[WorkerDlVerifySync] finish dlVerify file:{}", name.toStdString());
        }
    }
    if (status() != Stopped) {
        SPDLOG_INFO("[Worker] WorkerDlVerifySync finish");
        // Says that every package was handled, not that each one matched. Mismatches and absent
        // files were posted on their own and stand in the failure list.
        postMessage(WorkerCode::Success, 100, PackageDigest::verifyingText());
    }
    SPDLOG_INFO("[WorkerDlVerifySync] worker real quit 0");
    postMessage(WorkerCode::ThreadEnded, -1);
}
