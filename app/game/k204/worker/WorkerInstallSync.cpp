#include "worker/WorkerInstallSync.h"

#include "ChildStarter.h"
#include "FileNames.h"
#include "LauncherConfig.h"
#include "utils/PathJoin.h"
#include "utils/PipelineTiming.h"
#include "worker/ExtractCallback.h"
#include "worker/PackageFiles.h"
#include "worker/PackageKinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <spdlog/spdlog.h>

namespace {

// The window message of the extractor's reports, and the lParam that marks a progress report.
constexpr int kReportMessage = 0x8400;
constexpr int kProgressMarker = 10;

QString extractorProgram()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/')
           + platform::programFileName(QStringLiteral("sfx.exe"));
}

} // namespace

WorkerInstallSync::WorkerInstallSync(int edition, HWND reportWindow, ExtractorRegistry registry)
    : WorkerBase(edition, QStringLiteral("WorkerInstallSync"))
    , m_reportWindow(reportWindow)
    , m_registry(std::move(registry))
{}

WorkerInstallSync::~WorkerInstallSync()
{
    // A waiting loop must see the stop, and the run must end while its lock still exists.
    {
        QMutexLocker lock(&m_lock);
        setStatus(Stopped);
        m_wake.wakeAll();
    }
    stopAndWait();
}

void WorkerInstallSync::stop()
{
    WorkerBase::stop();
    QMutexLocker lock(&m_lock);
    m_wake.wakeAll();
}

bool WorkerInstallSync::isExtractor(qint64 pid) const
{
    QMutexLocker lock(&m_lock);
    return pid > 0 && pid == m_extractorPid;
}

void WorkerInstallSync::updateInstall7zStatus(qint64 senderPid, int status, int code)
{
    QMutexLocker lock(&m_lock);
    if (senderPid <= 0 || senderPid != m_extractorPid) {
        SPDLOG_WARN("[WorkerInstallSync] drop extractor report status:{} code:{} from pid:{}",
                    status, code, senderPid);
        return;
    }
    if (status == 1) {
        m_outcome.succeeded = true;
    } else if (status == 0) {
        m_outcome.failed = true;
        m_outcome.code = code;
    } else {
        return;
    }
    m_wake.wakeAll();
}

bool WorkerInstallSync::isMarked(int index, const char *field) const
{
    return config()
        ->settings()
        .value(EditionSettings::Download, PackageFiles::key(index, field))
        .toBool();
}

bool WorkerInstallSync::allInstalled() const
{
    for (int i = 0; i < m_packageCount; ++i) {
        if (!isMarked(i, "install_complete"))
            return false;
    }
    return true;
}

int WorkerInstallSync::findNextPackage() const
{
    for (int i = 0; i < m_packageCount; ++i) {
        if (isMarked(i, "verify_complete") && !isMarked(i, "install_complete")
            && !m_taken.contains(i))
            return i;
    }
    return -1;
}

void WorkerInstallSync::credit(int index)
{
    m_installed += qint64(m_sizes.at(index).toDouble());
    if (m_overall > 0)
        m_progress.store(int(float(m_installed) * 100.0f / float(m_overall) * 100.0f));
}

void WorkerInstallSync::take(int index)
{
    if (m_taken.contains(index))
        return;
    m_taken.append(index);
    postMessage(WorkerCode::InstallFileNumber, float(m_progress.load()), {},
                QString::number(m_taken.size()));
}

void WorkerInstallSync::markInstalled(int index, const QString &path)
{
    config()->settings().setValue(EditionSettings::Download,
                                  PackageFiles::key(index, "install_complete"), 1);
    SPDLOG_INFO("[WorkerInstallSync] finish Extract file: {}", path.toStdString());
}

void WorkerInstallSync::restore()
{
    for (int i = 0; i < m_packageCount; ++i) {
        if (isMarked(i, "verify_complete") && isMarked(i, "install_complete")) {
            credit(i);
            m_taken.append(i);
        }
    }
    postMessage(WorkerCode::InstallFileNumber, float(m_progress.load()), {},
                QString::number(m_taken.size()));
}

void WorkerInstallSync::waitForWork(int ms)
{
    QMutexLocker lock(&m_lock);
    if (status() != Stopped)
        m_wake.wait(&m_lock, ulong(ms));
}

void WorkerInstallSync::installPak(int index, const QString &path, const QString &target)
{
    SPDLOG_INFO("[WorkerInstallSync] rename file: {}", target.toStdString());
    QDir().mkpath(QFileInfo(target).path());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const bool removed = QFile::remove(target);
        SPDLOG_INFO("[WorkerInstallSync] file:{} exist, remove:{}", target.toStdString(), removed);
    }
    const QString name = QFileInfo(path).fileName();
    QFile package(path);
    if (!package.rename(target)) {
        SPDLOG_WARN("[WorkerInstallSync] file:{} rename fail once, code:{}", name.toStdString(),
                    package.errorString().toStdString());
        const QString copy = path + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile source(path);
        QFile copied(copy);
        bool moved = false;
        if (!source.copy(copy)) {
            SPDLOG_ERROR("[WorkerInstallSync] file:{} copy fail, code:{} reason:{}",
                         name.toStdString(), int(source.error()),
                         source.errorString().toStdString());
        } else if (!(moved = copied.rename(target))) {
            SPDLOG_ERROR("[WorkerInstallSync] file:{} rename fail twice, code:{}",
                         name.toStdString(), copied.errorString().toStdString());
            QFile::remove(copy);
        }
        if (!moved) {
            postMessage(WorkerCode::RenameDownloadedError, float(m_progress.load()),
                        QStringLiteral("[WorkerInstall] file:%1 rename fail").arg(name), name,
                        QStringLiteral("RenameError"));
            m_failed.append(index);
            return;
        }
    }
    credit(index);
    markInstalled(index, path);
}

void WorkerInstallSync::failArchive(const QString &path, qint64 code)
{
    const QString text
        = QStringLiteral("[WorkerInstall] extract fail, error code: %1 error msg: %2")
              .arg(code)
              .arg(extractResultText(int32_t(code)));
    SPDLOG_ERROR("{}", text.toStdString());
    // The extractor's code says that the disk is full; no system text is looked at.
    if (int32_t(code) == ExtractResult::kDiskFull) {
        postMessage(WorkerCode::DiskSpaceError, float(m_progress.load()), text, {},
                    QStringLiteral("NoSpaceError"));
        return;
    }
    SPDLOG_ERROR("[WorkerInstallSync] extract fail, file: {}", path.toStdString());
    const QString name = QFileInfo(path).fileName();
    postMessage(
        WorkerCode::ExtractError, float(m_progress.load()),
        QStringLiteral("[WorkerInstall] extract fail, file: %1 , reason:%2").arg(path, text), name,
        QStringLiteral("ExtractError"));
}

void WorkerInstallSync::installArchive(int index, const QString &path)
{
    platform::StartRequest request;
    request.program = extractorProgram();
    request.arguments = QStringList{request.program,
                                    m_installFolder,
                                    path,
                                    QString::number(kProgressMarker),
                                    QString::number(quint64(m_reportWindow)),
                                    QString::number(kReportMessage)};
    request.jobMember = true;
    int error = 0;
    // The pid is published under the lock before any of the extractor's reports can be read.
    QMutexLocker lock(&m_lock);
    m_outcome = {};
    std::unique_ptr<platform::StartedChild> child
        = platform::ChildStarter::instance()->start(request, &error);
    if (!child) {
        lock.unlock();
        SPDLOG_ERROR("[WorkerInstallSync] cannot start {}: {}", request.program.toStdString(),
                     error);
        m_failed.append(index);
        failArchive(path, ExtractResult::kFailed);
        return;
    }
    m_extractorPid = child->pid();
    m_extractorRunning = true;
    lock.unlock();
    if (m_registry)
        m_registry(quint32(child->pid()), weak_from_this());

    std::optional<platform::ExitStatus> exit;
    while (!(exit = child->waitForExit(pipelinePeriodMs(PipelinePeriod::Tick)))) {
        if (status() == Stopped) {
            child->terminate();
            exit = child->waitForExit(-1);
            break;
        }
    }
    m_extractorRunning = false;
    SPDLOG_INFO("create tarnfell sfx.exe process ret: {} {}", exit->crashed ? "signal" : "exit",
                exit->code);

    lock.relock();
    // An extractor that ended on its own with 1 has posted its failure; it may still be on its
    // way through the message window.
    if (status() != Stopped && !exit->crashed && exit->code == 1 && !m_outcome.failed)
        m_wake.wait(&m_lock, ulong(pipelinePeriodMs(PipelinePeriod::Recheck)));
    const Outcome outcome = m_outcome;
    m_extractorPid = 0; // later reports are dropped
    lock.unlock();
    if (m_registry)
        m_registry(0, {});

    if (status() == Stopped) {
        SPDLOG_INFO("[WorkerInstallSync] extract of {} stopped", path.toStdString());
        return;
    }
    if (!exit->crashed && exit->code == 0 && !outcome.failed) {
        credit(index);
        // Marked before its file goes: a preparation running beside this worker must never see
        // a downloaded package without its file and not installed, which it would fetch again.
        markInstalled(index, path);
        const bool removed = QFile::remove(path);
        SPDLOG_INFO("[WorkerInstallSync] remove Extract file: {} result:{}", path.toStdString(),
                    removed);
        return;
    }
    m_failed.append(index);
    failArchive(path, outcome.failed ? outcome.code : qint64(ExtractResult::kFailed));
}

void WorkerInstallSync::run()
{
    WorkerBase::run();
    LauncherConfig *const edition = config();
    m_packageCount = edition->getPackageCount();
    m_zipCount = edition->getFirstPackageZipCount();
    m_overall = edition->getGameOriginSize();
    m_paks = edition->getPaks();
    m_sizes = edition->getGameSizeList();
    m_version = edition->getGameVersion(true);
    m_installFolder = edition->getInstallPath(true);
    m_downloadFolder = edition->getDownloadPath();

    restore();
    while (status() != Stopped) {
        if (allInstalled()) {
            SPDLOG_INFO("[WorkerInstallSync] install all finish");
            break;
        }
        if (m_taken.size() >= m_packageCount) {
            SPDLOG_INFO("[WorkerInstallSync] install count max");
            break;
        }
        const int index = findNextPackage();
        if (index < 0) {
            SPDLOG_INFO("[WorkerInstallSync] wait 1000ms");
            waitForWork(pipelinePeriodMs(PipelinePeriod::SyncWait));
            continue;
        }
        take(index);
        const QString path = PackageFiles::path(m_downloadFolder, m_version, index, true);
        QFile file(path);
        if (!file.exists()) {
            if (!m_failed.contains(index))
                m_failed.append(index);
            const QString name = QFileInfo(path).fileName();
            postMessage(WorkerCode::InstallFileMissing, float(m_progress.load()),
                        QStringLiteral("[WorkerInstall] file:%1 not exist").arg(name), name,
                        QStringLiteral("FileNotExistError"));
            SPDLOG_WARN("[WorkerInstallSync] file:{} not exist", path.toStdString());
            continue;
        }
        // Readable and writable by the player alone: the package must not be read-only, and
        // nobody else may change what the extractor will unpack.
        SPDLOG_INFO("WorkerInstallSync: {}'s original permission is {:#x}", path.toStdString(),
                    int(QFileInfo(path).permissions()));
        const bool changed = file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        SPDLOG_INFO("WorkerInstallSync: change {} permission to RW with {}, result permission "
                    "is {:#x}",
                    path.toStdString(), changed, int(QFileInfo(path).permissions()));
        SPDLOG_INFO("[WorkerInstallSync] start Extract file: {}", path.toStdString());
        const int pak = PackageKinds::pakEntry(index, m_zipCount, m_paks.size());
        if (pak >= 0)
            installPak(index, path, joinPath(m_installFolder, m_paks.at(pak).toString()));
        else
            installArchive(index, path);
    }
    if (status() == Running) {
        SPDLOG_INFO("[Worker] WorkerInstallSync finish");
        postMessage(WorkerCode::Success, float(m_progress.load()),
                    QStringLiteral("正在安装(<span style='color:#dd8927;'>%1</span>/%2)%3"));
    }
    SPDLOG_INFO("[WorkerInstallSync] worker real quit");
    postMessage(WorkerCode::ThreadEnded, -1);
}
