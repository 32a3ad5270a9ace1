/*
 * Runs a verifier and an installer side by side and turns their messages into progress texts,
 * reports and pipeline moves. enter() starts both, and each update() takes at most one message
 * from either. After leave() the updates must go on, because the state is given back in quit()
 * only when both ThreadEnded messages have come. Failed names from both workers gather in m_failed
 * and leave it in one call.
 */
#include "state/StateInstallSync.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "state/StateHost.h"
#include "worker/WorkerDlVerifySync.h"
#include "worker/WorkerInstallSync.h"

#include <spdlog/spdlog.h>

#include <utility>

StateInstallSync::StateInstallSync(StateHost *manager)
    : StateBase(manager, StateId::InstallSync, QStringLiteral("state_install_sync"), true)
{}

StateInstallSync::~StateInstallSync() = default;

void StateInstallSync::enter()
{
    StateBase::enter();
    m_packageCount = config()->getPackageCount();
    m_verifier = std::make_unique<WorkerDlVerifySync>(edition());
    // The callback captures the host and not this: the installer is shared, so it may outlive the
    // state, and its callback must not reach into it.
    StateHost *const host = manager();
    m_installer = std::make_shared<WorkerInstallSync>(
        edition(), host->getMessageWindow(),
        [host](quint32 pid, std::weak_ptr<ExtractorReports> reports) {
            host->setExtractor(pid, std::move(reports));
        });
    m_verifier->start();
    m_installer->start();
}

void StateInstallSync::leave()
{
    StateBase::leave();
    if (m_verifier)
        m_verifier->stop();
    if (m_installer)
        m_installer->stop();
}

void StateInstallSync::update()
{
    StateBase::update();
    if (!m_verifier || !m_installer)
        return;
    if (isActive())
        updateDescription();
    WorkerMessage message;
    // True means that quit() has handed this state back to the manager, so no member may be
    // touched afterwards, the installer included.
    if (m_verifier->takeMessage(message) && handleVerifierMessage(message))
        return;
    if (m_installer->takeMessage(message))
        handleInstallerMessage(message);
}

void StateInstallSync::updateDescription()
{
    const bool fullPack = config()->isFullPack();
    // The verifier's text has precedence; the installer's figures show only while no verification
    // runs.
    if (m_verifier->status() == WorkerBase::Running) {
        const QString text
            = fullPack ? QStringLiteral("正在校验文件(<span style='color:#dd8927;'>%1</span>/%2)%3")
                       : QStringLiteral("创角包下载完成，正在文件校验(%1/%2)%3");
        // The verifier counts in hundredths of a percent: a progress of 4550 is shown as 45.5.
        manager()->updateInstallSyncDesc(
            float(m_verifier->progress()) / 100,
            text.arg(m_verifyNumber).arg(m_packageCount).arg(dotsText()));
        return;
    }
    const QString text = fullPack
                             ? QStringLiteral("正在安装(<span style='color:#dd8927;'>%1</span>/%2)%3")
                             : QStringLiteral("创角包校验完成，正在安装(%1/%2)，%3");
    const float percent = manager()->extractorProgress();
    // For 45.5 this gives "(45.5%)" plus the dots. It is inserted as the last argument below, so
    // its own percent sign is not searched for place markers.
    const QString wait
        = QStringLiteral("请耐心等待(%1%)").arg(QString::number(double(percent))) + dotsText();
    manager()->updateInstallSyncDesc(percent,
                                     text.arg(m_installNumber).arg(m_packageCount).arg(wait));
}

bool StateInstallSync::handleVerifierMessage(const WorkerMessage &message)
{
    // A failed package does not fail the state: its name is kept, and the installer's message is
    // still handled in this tick.
    if (WorkerCode::isError(message.code)) {
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), message.msg,
                           QStringLiteral("StateDlVerify"), 60, message.reason);
        addFailed(message.param);
        return false;
    }
    switch (message.code) {
    case WorkerCode::VerifyFileNumber:
        m_verifyNumber = message.param;
        break;
    case WorkerCode::Success:
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_INSTALL"),
                           QStringLiteral("WorkerVerify Finish"));
        m_verifier->stop();
        // Once the download is complete its notice may already have come, so names found since
        // then are handed over here. Otherwise they wait for onDownloadComplete().
        if (config()->isAllFinish())
            reportFailedFiles();
        break;
    case WorkerCode::ThreadEnded:
        // The exchange comes first so that the request is used up whatever the other tests say. A
        // state that was left, or has nothing more to verify, takes the normal end below.
        if (std::exchange(m_restartVerifier, false) && isActive() && !m_verifier->allVerified()) {
            m_verifier->start();
            break;
        }
        // Whichever worker ends second calls quit(); the flags make the order of the two ends
        // irrelevant.
        m_verifierEnded = true;
        if (m_installerEnded) {
            quit();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void StateInstallSync::handleInstallerMessage(const WorkerMessage &message)
{
    if (WorkerCode::isError(message.code)) {
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), message.msg,
                           QStringLiteral("StateInstall"), 70, message.reason);
        // A missing package is collected like a failed verification and does not fail the state;
        // other install errors do, while the state is active.
        if (message.code == WorkerCode::InstallFileMissing)
            addFailed(message.param);
        else if (isActive())
            manager()->fail(this, message.code, message.msg, message.param);
        else
            SPDLOG_WARN("[StateInstallSync] install error {} after leave: {}", message.code,
                        message.msg.toStdString());
        return;
    }
    switch (message.code) {
    case WorkerCode::InstallFileNumber:
        m_installNumber = message.param;
        break;
    case WorkerCode::ThreadEnded:
        m_installerEnded = true;
        if (m_verifierEnded)
            quit();
        break;
    case WorkerCode::Success:
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_INSTALL"),
                           QStringLiteral("WorkerInstall Finish"));
        if (!isActive()) {
            SPDLOG_WARN("[StateInstallSync] install complete after leave");
            break;
        }
        SPDLOG_INFO("[StateInstallSync] install complete");
        // A full pack goes on to the patch state; with the first package set only, the manager
        // continues towards the extended download.
        if (config()->isFullPack())
            manager()->finish(this, StateId::Patch);
        else
            manager()->finishInstallSyncToExtend();
        break;
    default:
        break;
    }
}

void StateInstallSync::addFailed(const QString &name)
{
    // A repeated verifier run, or the installer after the verifier, can name the same package
    // again; it is listed once.
    if (!m_failed.contains(name))
        m_failed << name;
}

void StateInstallSync::reportFailedFiles()
{
    if (m_failed.isEmpty())
        return;
    const QString files = m_failed.join(QLatin1Char(','));
    // Emptied before the manager is called, so that a further call finds nothing and the same
    // names are not handed over twice.
    m_failed.clear();
    manager()->onDlVerifyFail(this, WorkerCode::FileVerifyFailed, {}, files);
}

void StateInstallSync::onDownloadComplete()
{
    if (m_verifier && isActive() && !m_verifier->allVerified()) {
        // A run still going may have passed over a package that this download fetched again:
        // it starts again once it has quit, one thread at a time.
        if (m_verifierEnded) {
            // Must be false again before the new run, or the installer's end would call quit()
            // while the verifier still works.
            m_verifierEnded = false;
            m_verifier->start();
        } else {
            m_restartVerifier = true;
        }
    }
    // Names known by now go out without waiting for a restarted verifier; what that run finds
    // follows with its Success.
    reportFailedFiles();
}

void StateInstallSync::quit()
{
    // Beside the download the manager holds it in its own place; once current, or moved aside
    // for a newer run, it is one of the left states.
    if (manager()->installSyncState() == this)
        manager()->onInstallSyncQuitFinish();
    else
        manager()->onWorkerQuitFinish(this);
}
