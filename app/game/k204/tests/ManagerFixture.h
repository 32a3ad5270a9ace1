// The ground of the pipeline manager's tests: the edition models in a registry, the client's
// hosts as recorders (a worker thread for the managers, a main window on the bus), the title's
// window played by a bus peer, and a record of what the models say, in order.
#pragma once

#include "BusPeer.h"
#include "Installed.h"
#include "K204MessageWindow.h"
#include "K204Model.h"
#include "LauncherAppHost.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"
#include "LauncherMgr.h"
#include "ModelProvider.h"
#include "QtPrinters.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"
#include "WindowBus.h"
#include "state/StateBase.h"
#include "utils/PipelineTiming.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <memory>
#include <vector>

// Records the pipeline's calls to the models above it.
class RecordingLauncherHost : public LauncherHost
{
public:
    bool limitDownloadSpeed() override { return limited; }
    int limitDownloadSpeedValue() override { return limitValue; }
    QString installPath(int gameId) override { return installPaths.value(gameId); }
    void clearInstallPath(int gameId) override { record(QStringLiteral("clearInstallPath(%1)").arg(gameId)); }
    void setDownloadTime(int gameId, qint64) override { record(QStringLiteral("setDownloadTime(%1)").arg(gameId)); }
    void installGameStart(int gameId) override { record(QStringLiteral("installGameStart(%1)").arg(gameId)); }
    void exitExceptionOnDownload() override { record(QStringLiteral("exitExceptionOnDownload")); }
    void createDesktopShortcutDefault(int gameId) override { record(QStringLiteral("shortcut(%1)").arg(gameId)); }
    void createInstallFileForServer(int gameId) override { record(QStringLiteral("installFile(%1)").arg(gameId)); }
    qint64 startGame(int gameId) override
    {
        record(QStringLiteral("startGame(%1)").arg(gameId));
        return startedPid;
    }
    void startMonitorGameState(int gameId, int edition) override { record(QStringLiteral("monitor(%1,%2)").arg(gameId).arg(edition)); }

    QStringList calls() const
    {
        QMutexLocker locker(&m_lock);
        return m_calls;
    }

    bool limited = false;
    int limitValue = 0;
    qint64 startedPid = 0;
    QHash<int, QString> installPaths;

private:
    void record(const QString &call)
    {
        QMutexLocker locker(&m_lock);
        m_calls << call;
    }

    mutable QMutex m_lock;
    QStringList m_calls;
};

class RecordingAppHost : public LauncherAppHost
{
public:
    HWND mainWindow() override { return main; }
    QThread *workerThread() override { return worker; }

    HWND main = 0;
    QThread *worker = nullptr;
};

// Puts a process-lived manager back as it was made: no state entered yet, and none of what an
// earlier case of the process left (the last patch code, the extend routing, the button flag,
// the paused text, the extractor, the download figures, the tick's period). Runs on the manager's thread; a state
// whose workers still quit is ticked on until they have.
class LauncherMgrReset
{
public:
    static void reset(LauncherMgr &mgr)
    {
        if (mgr.m_currentState) {
            mgr.enter(StateId::Idle);
            mgr.retire(mgr.exchangeState(mgr.m_currentState, nullptr));
        }
        mgr.dropInstallSyncState(true);
        mgr.m_cancelRequested = false;
        mgr.m_judgeResult = 0;
        mgr.m_patchAlive = false;
        mgr.m_buttonPending = true;
        mgr.m_downloadActive = false;
        mgr.m_lastPatchCode = 0;
        mgr.m_currentSpeed = 0;
        mgr.m_pausedText.clear();
        mgr.m_extendRouting = false;
        mgr.setExtractor(0, {});
        mgr.gameWindow = 0;
        mgr.downloadAction = 2;
        mgr.installProgress = 0;
        // The tick's period of the case that made or last ticked the manager (a scaled one
        // holds until the next tick) gives way to this case's.
        mgr.m_tickTimer->start(pipelinePeriodMs(PipelinePeriod::Tick));
    }
};

// On `Base`, the test's ground: a sandbox home without a list server (an initialisation fails at
// once), or a fixture that serves the title.
template<class Base>
class ManagerFixtureOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        constexpr bool served = !std::is_same_v<Base, SandboxHomeTest>;
        if constexpr (!served)
            ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"),
                                      QStringLiteral("http://127.0.0.1:1"));
        // The editions' configurations are the process's: each case starts without the records
        // that an earlier case of the same process left (the title's start asked for once, the
        // install folder, the title process, a forced reinstall that a crash's retry asked for),
        // as in a home of its own. A served ground has loaded edition 0's settings afresh.
        for (int edition = 0; edition < 4; ++edition) {
            LauncherConfig *config = LauncherConfig::instanceOf(edition);
            config->stopGameProcess();
            config->requestForcePatch(false);
            if (served && edition == 0)
                continue;
            config->settings().clear(EditionSettings::Config);
            config->settings().clear(EditionSettings::Download);
        }
        appHost->worker = worker();
        platform::WindowSpec spec;
        spec.className = QStringLiteral("main");
        spec.title = QStringLiteral("main");
        appHost->main = platform::WindowBus::createWindow(spec);
        ASSERT_NE(appHost->main, HWND(0));
        Installed<LauncherHost>::set(host);
        Installed<LauncherAppHost>::set(appHost);
    }

    void TearDown() override
    {
        // No state's worker of a test runs on while the process ends.
        for (LauncherMgr *mgr : m_used)
            onWorker(mgr, [mgr] { mgr->enter(StateId::Idle); });
        Installed<LauncherAppHost>::set(nullptr);
        Installed<LauncherHost>::set(nullptr);
        platform::WindowBus::destroyWindow(appHost->main);
        Base::TearDown();
    }

    // The edition's manager on the worker thread, its model recorded.
    LauncherMgr *manager(int edition)
    {
        LauncherMgr *mgr = LauncherMgr::instanceOf(edition);
        const bool first = std::find(m_used.begin(), m_used.end(), mgr) == m_used.end();
        if (first)
            m_used.push_back(mgr);
        mgr->attachModel(K204Model::modelForEdition(edition).get());
        // A manager that an earlier case of the process made on another thread (this one, a
        // window's) moves to the worker thread as the client's would at start.
        if (mgr->thread() == QThread::currentThread())
            mgr->moveToThread(worker());
        else if (mgr->thread() != worker())
            QMetaObject::invokeMethod(mgr, [mgr] { mgr->moveToThread(worker()); },
                                      Qt::BlockingQueuedConnection);
        EXPECT_EQ(mgr->thread(), worker());
        if (first) { // the case's first use: nothing of an earlier case is left
            onWorker(mgr, [mgr] { LauncherMgrReset::reset(*mgr); });
            // An earlier case's main window is gone, and the edition's message window with it:
            // this case's main window gets its own, as the client's does at start.
            K204MessageWindow::requestCreate(edition);
        }
        recordModel(edition);
        return mgr;
    }

    // Runs `step` on the manager's thread and waits for it.
    static void onWorker(LauncherMgr *mgr, const std::function<void()> &step)
    {
        QMetaObject::invokeMethod(mgr, step, Qt::BlockingQueuedConnection);
    }

    // Waits until the manager has handled everything queued to it so far, then delivers what it
    // emitted meanwhile.
    static void sync(LauncherMgr *mgr)
    {
        onWorker(mgr, [] {});
        QCoreApplication::sendPostedEvents();
    }

    // Syncs until `done` holds: a state may wait inside its enter (the list's fetch), and the
    // manager then handles what was queued after it first.
    static bool syncUntil(LauncherMgr *mgr, const std::function<bool()> &done)
    {
        return QTest::qWaitFor([&] {
            sync(mgr);
            return done();
        }, 20000);
    }

    // The model's signals as "name(args)" in the order the manager emitted them.
    void recordModel(int edition)
    {
        const auto model = K204Model::modelForEdition(edition);
        auto *title = model.get();
        const auto add = [this](const QString &entry) { events << entry; };
        auto *context = &m_context;
        using M = K204Model;
        QObject::connect(title, &M::sigStateEnter, context, [add](int id) { add(QStringLiteral("enter(%1)").arg(id)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigStateLeave, context, [add](int id) { add(QStringLiteral("leave(%1)").arg(id)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigFailMsg, context, [add](int code, const QString &text) { add(QStringLiteral("failMsg(%1,%2)").arg(code).arg(text)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigFailCode, context, [add](int code) { add(QStringLiteral("failCode(%1)").arg(code)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigButtonState, context, [add](int state) { add(QStringLiteral("button(%1)").arg(state)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigArrowHide, context, [add](int game) { add(QStringLiteral("arrowHide(%1)").arg(game)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigCancelDownloadAck, context, [add] { add(QStringLiteral("cancelAck")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigPatchComplete, context, [add] { add(QStringLiteral("patchComplete")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigPatchTimeout, context, [add] { add(QStringLiteral("patchTimeout")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigRepairFromCrash, context, [add] { add(QStringLiteral("repairFromCrash")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigInit, context, [add] { add(QStringLiteral("init")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigStartGame, context, [add] { add(QStringLiteral("startGame")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigAboutToPatch, context, [add] { add(QStringLiteral("aboutToPatch")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigInitAction, context, [add] { add(QStringLiteral("initAction")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigIsInstalled, context, [add] { add(QStringLiteral("isInstalled")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigExtendDownloadStart, context, [add] { add(QStringLiteral("extendStart")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigExtendDownloadComplete, context, [add] { add(QStringLiteral("extendComplete")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigExtendDownloadInit, context, [add] { add(QStringLiteral("extendInit")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigChuangdangDownloadComplete, context, [add] { add(QStringLiteral("mustComplete")); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigProgressUpdate, context, [add](float progress, const QString &text, float percent) { add(QStringLiteral("progress(%1,%2,%3)").arg(double(progress)).arg(text).arg(double(percent))); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigProgressDescUpdate, context, [add](const QString &text) { add(QStringLiteral("desc(%1)").arg(text)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigSpeedUpdate, context, [add](const QString &text) { add(QStringLiteral("speed(%1)").arg(text)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigSpeedDesc, context, [add](const QString &text) { add(QStringLiteral("speedDesc(%1)").arg(text)); }, Qt::QueuedConnection);
        QObject::connect(title, &M::sigDownloadSpeedLimitChanged, context, [add](bool limited, int speed) { add(QStringLiteral("limitChanged(%1,%2)").arg(limited).arg(speed)); }, Qt::QueuedConnection);
    }

    // The entries of `events` that start with one of the prefixes.
    QStringList only(const QStringList &prefixes) const
    {
        QStringList out;
        for (const QString &event : events) {
            for (const QString &prefix : prefixes) {
                if (event.startsWith(prefix)) {
                    out << event;
                    break;
                }
            }
        }
        return out;
    }

    static std::shared_ptr<Model> create(int id) { return K204Model::createOfId(id); }

    // The client's worker thread: one for the process, as the managers live as long.
    static QThread *worker()
    {
        static QThread *const thread = [] {
            auto *started = new QThread;
            started->start();
            qAddPostRoutine([] {
                worker()->quit();
                worker()->wait();
            });
            return started;
        }();
        return thread;
    }

    std::shared_ptr<RecordingLauncherHost> host = std::make_shared<RecordingLauncherHost>();
    std::shared_ptr<RecordingAppHost> appHost = std::make_shared<RecordingAppHost>();
    ModelProvider provider{&ManagerFixtureOn::create};
    QObject m_context;
    QStringList events;

private:
    std::vector<LauncherMgr *> m_used;
};

using ManagerFixture = ManagerFixtureOn<SandboxHomeTest>;

// The running title's window: a bus peer that prints every text it gets.
class TitleWindow
{
public:
    TitleWindow()
        : m_peer({QStringLiteral("--window=kind=toplevel,class=title,title=title"),
                  QStringLiteral("--serve")})
    {
        const QList<zg_hwnd> handles = m_peer.ready();
        handle = handles.isEmpty() ? 0 : handles.first();
    }

    // The next text the window got; empty after the time.
    QString nextText(int timeoutMs = 10000)
    {
        for (;;) {
            const QString line = m_peer.waitForLine(QStringLiteral("message"), timeoutMs);
            if (line.isEmpty())
                return {};
            if (peerField(line, QStringLiteral("msg")) == QLatin1String("0xc"))
                return QString::fromUtf8(
                    QByteArray::fromHex(peerField(line, QStringLiteral("text8")).toLatin1()));
        }
    }

    HWND handle = 0;

private:
    BusPeer m_peer;
};
