#include "state/StateDownload.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "state/StateHost.h"
#include "worker/DownloadBlock.h"
#include "worker/WorkerDownload.h"
#include "worker/WorkerWriteFile.h"

#include <QList>
#include <QMutex>

#include <spdlog/spdlog.h>

#include <algorithm>

struct StateDownload::Blocks
{
    ~Blocks() { qDeleteAll(list); }

    void clear()
    {
        QMutexLocker locker(&lock);
        qDeleteAll(list);
        list.clear();
    }

    QList<DownloadBlock *> list;
    QMutex lock;
};

namespace {

const QString kDownloading
    = QStringLiteral("正在下载创角包：<span style='color:#BD8B28;'>%1</span>/%2");
const QString kPaused
    = QStringLiteral("已暂停下载创角包：<span style='color:#BD8B28;'>%1</span>/%2");
// Another edition's download has the acceleration library.
const QString kWaiting
    = QStringLiteral("等待其他版本下载完成，排队下载创角包：<span style='color:#BD8B28;'>%1</span>/%2");

// What the edition's download worker, which outlives the download states, was last handed: the
// state that reads it and the block list it appends to. The list stays while the worker may still
// reach it. The managers' thread.
struct DownloadHold
{
    const StateDownload *owner = nullptr;
    std::shared_ptr<StateDownload::Blocks> blocks;
};

DownloadHold &holdOf(int edition)
{
    static DownloadHold holds[4];
    return holds[std::clamp(edition, 0, 3)];
}

} // namespace

StateDownload::StateDownload(StateHost *manager)
    : StateBase(manager, StateId::Download, QStringLiteral("state_download"), true)
    , m_template(kDownloading)
{}

StateDownload::~StateDownload()
{
    DownloadHold &hold = holdOf(edition());
    if (hold.owner == this)
        hold.owner = nullptr;
}

WorkerDownload *StateDownload::downloadWorker() const
{
    return holdOf(edition()).owner == this ? m_download : nullptr;
}

void StateDownload::enter()
{
    StateBase::enter();
    config()->setAllFinish(false);
    m_download = WorkerDownload::instanceOf(edition());
    m_firstPackageSize = config()->getFirstPackageSize();
    m_blocks = std::make_shared<Blocks>();
    m_writer = std::make_unique<WorkerWriteFile>(edition());
    m_download->setBlockList(&m_blocks->list, &m_blocks->lock);
    m_writer->setBlockList(&m_blocks->list, &m_blocks->lock);
    // A left download state stops reading the worker from here on.
    holdOf(edition()) = DownloadHold{this, m_blocks};
    m_download->clearMessages();
    manager()->setDownloadActive(true);
    m_download->start();
    m_writer->start();
}

void StateDownload::leave()
{
    StateBase::leave();
    if (WorkerDownload *download = downloadWorker())
        download->stop();
    if (m_writer)
        m_writer->stop();
    if (m_blocks)
        m_blocks->clear();
    manager()->setDownloadActive(false);
}

void StateDownload::stopWorkers()
{
    if (WorkerDownload *download = downloadWorker()) {
        download->setCancelRequested(true);
        download->stop();
    }
    if (m_writer)
        m_writer->stop();
    manager()->setDownloadActive(false);
}

void StateDownload::applySpeedLimit()
{
    if (WorkerDownload *download = downloadWorker())
        download->applySpeedLimit();
}

void StateDownload::update()
{
    StateBase::update();
    if (!m_writer)
        return;
    WorkerDownload *download = downloadWorker();
    if (isActive()) {
        if (download)
            download->takeTurnIfWaiting();
        const QString &text
            = download && download->isWaitingForTurn() ? kWaiting : m_template;
        manager()->updateProgress(
            float(m_writer->progressTotal()) / 100, float(m_writer->progressFirstPackage()) / 100,
            text.arg(formatSize(quint64(std::max<qint64>(m_writer->writtenBytes(), 0)), false),
                           formatSize(quint64(std::max<qint64>(m_firstPackageSize, 0)), false)));
        if (download) {
            const QString speed = download->takeSpeedText();
            if (!speed.isEmpty())
                manager()->updateSpeed(speed);
        }
    }
    if (!download && !m_downloadEnded) {
        // A newer download state took the edition's download worker: its job is that state's.
        SPDLOG_INFO("[StateDownload] download worker taken over by a newer download state");
        m_downloadEnded = true;
        if (m_writerEnded) {
            manager()->onWorkerQuitFinish(this);
            return;
        }
    }
    WorkerMessage message;
    if (download && download->takeMessage(message) && handleDownloadMessage(message))
        return;
    if (m_writer->takeMessage(message))
        handleWriterMessage(message);
}

bool StateDownload::handleDownloadMessage(const WorkerMessage &message)
{
    switch (message.code) {
    case WorkerCode::DownloadCancelled:
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_DOWNLOAD"),
                           QStringLiteral("WorkerDownload Cancel"));
        m_template = kPaused;
        return false;
    case WorkerCode::ReportRequest:
        postLauncherReport(edition(), message.param, message.msg, QStringLiteral("StateDownload"),
                           50, message.reason);
        return false;
    case WorkerCode::NetworkError:
        // A left state never starts the transfer again.
        if (isActive())
            m_download->startRetry();
        else
            SPDLOG_WARN("[StateDownload] network loss after leave: no retry");
        return false;
    case WorkerCode::NetworkRetryEnded:
        m_download->stopRetry();
        return false;
    case WorkerCode::DownloadBadData:
        onBadData();
        return true;
    case WorkerCode::DownloadJobEnded:
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_DOWNLOAD"),
                           QStringLiteral("WorkerDownload Finish"));
        manager()->onDownloadJobEnd(message.msg.toInt());
        m_downloadEnded = true;
        if (m_writerEnded) {
            manager()->onWorkerQuitFinish(this);
            return true;
        }
        return false;
    default:
        break;
    }
    if (!WorkerCode::isError(message.code))
        return false;
    // These end the job without an end report.
    m_downloadEnded = true;
    manager()->fail(this, message.code, message.msg, message.param);
    if (m_writerEnded && hasLeft())
        manager()->onWorkerQuitFinish(this);
    return true;
}

bool StateDownload::handleWriterMessage(const WorkerMessage &message)
{
    switch (message.code) {
    case WorkerCode::DownloadBadData:
        onBadData();
        return true;
    case WorkerCode::Success:
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_DOWNLOAD"),
                           QStringLiteral("WorkerWriteFile Finish"));
        if (!isActive()) {
            SPDLOG_WARN("[StateDownload] writer finished after leave");
            return false;
        }
        setWaitsForWorker(false);
        manager()->onDownloadComplete();
        return true;
    case WorkerCode::StartInstallSync:
        if (isActive())
            manager()->startInstallSync();
        return false;
    case WorkerCode::WriteSpeedSample:
        if (WorkerDownload *download = downloadWorker();
            download && download->status() == WorkerBase::Running)
            download->onWriteSlowLimit(message.value < 0);
        return false;
    case WorkerCode::ThreadEnded:
        m_writerEnded = true;
        if (m_downloadEnded) {
            manager()->onWorkerQuitFinish(this);
            return true;
        }
        return false;
    default:
        break;
    }
    if (!WorkerCode::isError(message.code))
        return false;
    postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), message.msg,
                       QStringLiteral("StateDownload"), 50, message.reason);
    manager()->fail(this, message.code, message.msg, message.param);
    return true;
}

void StateDownload::onBadData()
{
    m_writer->stop();
    if (!isActive()) {
        SPDLOG_WARN("[StateDownload] bad data after leave");
        return;
    }
    setWaitsForWorker(false);
    manager()->notifyDownloadFail();
}
