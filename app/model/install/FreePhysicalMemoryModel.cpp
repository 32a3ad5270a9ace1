#include "FreePhysicalMemoryModel.h"

#include "GlobalSignalModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLibraryInfo>
#include <QSet>

#include <spdlog/spdlog.h>

namespace {

constexpr int kDefaultPollingSeconds = 3600;
constexpr int kDefaultThresholdMiB = 500;
constexpr int kDefaultActiveWaitSeconds = 300;
constexpr int kDefaultFreezeSeconds = 600;

FreeMemoryConf memoryConf()
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    return misc ? misc->clientConfig().free_memory_conf : FreeMemoryConf();
}

int positiveOr(int value, int fallback)
{
    return value > 0 ? value : fallback;
}

// The web engine's helper program, as the web engine itself locates it.
QString webHelperProgram()
{
    const QString configured = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QDir(QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath))
        .absoluteFilePath(QStringLiteral("QtWebEngineProcess"));
}

// The client's descendants that run the helper program, in snapshot order.
QList<quint32> webHelperPids()
{
    const auto snapshot = platform::ProcessLayer::instance()->snapshot();
    if (!snapshot)
        return {};
    QHash<quint32, quint32> parents;
    for (const platform::ProcessEntry &entry : *snapshot)
        parents.insert(entry.pid, entry.parentPid);
    const auto own = static_cast<quint32>(QCoreApplication::applicationPid());
    const auto descendsFromClient = [&](quint32 pid) {
        QSet<quint32> seen;
        for (quint32 parent = parents.value(pid); parent != 0 && !seen.contains(parent);
             parent = parents.value(parent)) {
            if (parent == own)
                return true;
            seen.insert(parent);
        }
        return false;
    };
    const QString helper = webHelperProgram();
    QList<quint32> pids;
    for (const platform::ProcessEntry &entry : *snapshot) {
        if (entry.imagePath == helper && descendsFromClient(entry.pid))
            pids.append(entry.pid);
    }
    return pids;
}

} // namespace

FreePhysicalMemoryModel::FreePhysicalMemoryModel()
    : m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
}

FreePhysicalMemoryModel::~FreePhysicalMemoryModel() = default;

void FreePhysicalMemoryModel::init()
{
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        connect(hub.get(), &GlobalSignalModel::sigIsWindowShow, this,
                &FreePhysicalMemoryModel::onWindowShown);
}

void FreePhysicalMemoryModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

void FreePhysicalMemoryModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void FreePhysicalMemoryModel::startCheckTimer()
{
    const FreeMemoryConf conf = memoryConf();
    if (!conf.open)
        return;
    if (!m_checkTimer) {
        m_checkTimer = std::make_unique<QTimer>();
        connect(m_checkTimer.get(), &QTimer::timeout, this, &FreePhysicalMemoryModel::onCheckMemory);
    }
    m_checkTimer->setSingleShot(false);
    m_checkTimer->start(positiveOr(conf.polling_check_interval, kDefaultPollingSeconds) * 1000);
}

int FreePhysicalMemoryModel::checkInterval() const
{
    return m_checkTimer && m_checkTimer->isActive() ? m_checkTimer->interval() : 0;
}

bool FreePhysicalMemoryModel::useTooManyMemory()
{
    qint64 total = std::max<qint64>(
        Util::privateWorkingSet(static_cast<quint32>(QCoreApplication::applicationPid())), 0);
    for (const quint32 pid : webHelperPids()) {
        const qint64 helper = Util::privateWorkingSet(pid);
        if (helper < 0) {
            SPDLOG_ERROR("get cef process handle err: {}, GetLastError()");
            continue;
        }
        if (helper > 0)
            total += helper;
    }
    SPDLOG_INFO("[me] total phy memory: {}M", total);
    return total > positiveOr(memoryConf().mem_threshold, kDefaultThresholdMiB);
}

void FreePhysicalMemoryModel::freeMemory()
{
    Util::releaseCefPhysicalMemory(webHelperProgram());
    Util::releaseOwnWorkingSet();
    m_lastTrim = m_clock();
}

void FreePhysicalMemoryModel::onCheckMemory()
{
    SPDLOG_INFO("[me] start check memory");
    const FreeMemoryConf conf = memoryConf();
    const qint64 now = m_clock();
    if (useTooManyMemory()
        && now - lastClickTime.load() > positiveOr(conf.active_wait_time, kDefaultActiveWaitSeconds)
        && now - m_lastTrim > positiveOr(conf.freeze_time, kDefaultFreezeSeconds)) {
        SPDLOG_INFO("[me] will free phy memory");
        freeMemory();
    }
}

void FreePhysicalMemoryModel::onWindowShown(bool shown)
{
    if (shown)
        return;
    const FreeMemoryConf conf = memoryConf();
    if (conf.open && useTooManyMemory()
        && m_clock() - m_lastTrim > positiveOr(conf.freeze_time, kDefaultFreezeSeconds))
        freeMemory();
}
