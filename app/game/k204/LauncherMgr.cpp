/*
 * Runs the game pipeline of each edition as a state machine, with one long-lived manager per
 * edition. A manager owns one current state and, at times, an install-sync state that works beside
 * the download. Signals of the edition's K204Model and reports from the states arrive as slots,
 * which drop reports from states already left and then choose the next state through enter(). A
 * timer tick updates the states and deletes those retired earlier, so a state can end itself from
 * within its own calls. Progress and failures go back as model signals, while commands reach the
 * running title as window text. State changes belong on the manager's own thread, and other
 * threads hop over with enterOnOwnThread or runOnOwnThreadAndWait.
 */
#include "LauncherMgr.h"

#include "EditionPipeline.h"
#include "FileNames.h"
#include "Installed.h"
#include "K204MessageWindow.h"
#include "K204Model.h"
#include "LauncherAppHost.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"
#include "LauncherReport.h"
#include "TitleUtils.h"
#include "state/StateBase.h"
#include "state/StateDLPrepare.h"
#include "state/StateDLVerify.h"
#include "state/StateDownload.h"
#include "state/StateExtendDownload.h"
#include "state/StateInit.h"
#include "state/StateInstall.h"
#include "state/StateInstallSync.h"
#include "state/StateJudgeInstall.h"
#include "state/StatePatch.h"
#include "state/StateSelfUpdate.h"
#include "state/StateStartGame.h"
#include "utils/PathJoin.h"
#include "utils/PipelineTiming.h"
#include "utils/TitlePaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Marks a title text whose head may carry the title's window handle after an '@'; learnGameWindow
// takes it apart.
const QString kLauncherPrefix = QStringLiteral("send_message_to_launcher");

// Negative sizes count as 0, because the cast to quint64 would turn -1 into an enormous number.
// parseTitlePayload can pass one when it subtracts the size of the first extension from the bytes
// done.
QString sizeText(qint64 bytes)
{
    return formatSize(quint64(std::max<qint64>(bytes, 0)), false);
}

// The models' requests, taken to the edition's manager.
class ManagerPipeline : public EditionPipeline
{
public:
    void enter(int edition, int stateId) override
    {
        // Runs at once when the caller is on the manager's thread and is queued there otherwise,
        // so a model on another thread doesn't run state code itself.
        LauncherMgr::instanceOf(edition)->enterOnOwnThread(stateId);
    }
    void setGameWindow(int edition, quint64 window) override
    {
        LauncherMgr::instanceOf(edition)->gameWindow = window;
    }
};

// Wherever the managers are linked, the models reach them.
const bool kPipelineInstalled = [] {
    // Only the adapter is installed during static initialisation; a manager is built when
    // instanceOf first asks for it.
    Installed<EditionPipeline>::set(std::make_shared<ManagerPipeline>());
    return true;
}();

} // namespace

// ---- instances ------------------------------------------------------------------------------

LauncherMgr *LauncherMgr::instanceOf(int edition)
{
    // An edition other than 1, 2 or 3 falls back to K204Mgr instead of null, so callers use the
    // result without a check.
    switch (edition) {
    case 1:
        return K204PTRMgr::instance();
    case 2:
        return K204OctMgr::instance();
    case 3:
        return K204TwoMgr::instance();
    default:
        return K204Mgr::instance();
    }
}

LauncherMgr *K204Mgr::instance()
{
    // Built on first use, once even when several threads ask together, and not deleted at exit.
    // The first caller's thread owns the manager until settleThread moves it.
    static LauncherMgr *const manager = new K204Mgr;
    return manager;
}

LauncherMgr *K204PTRMgr::instance()
{
    static LauncherMgr *const manager = new K204PTRMgr;
    return manager;
}

LauncherMgr *K204OctMgr::instance()
{
    static LauncherMgr *const manager = new K204OctMgr;
    return manager;
}

LauncherMgr *K204TwoMgr::instance()
{
    static LauncherMgr *const manager = new K204TwoMgr;
    return manager;
}

LauncherMgr::LauncherMgr(int edition)
    : m_edition(edition)
    , m_tickTimer(new QTimer(this))
    , m_errorHandler(edition, this)
{
    // The timer is a child of the manager, so moveToThread takes it along. The queued start below
    // moves with it and runs in whichever thread the manager ends up in.
    m_tickTimer->setInterval(pipelinePeriodMs(PipelinePeriod::Tick));
    connect(m_tickTimer, &QTimer::timeout, this, &LauncherMgr::tick);
    // Started by the manager's own thread once it runs there.
    QMetaObject::invokeMethod(m_tickTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    // Attaches the model's signals if the model already exists; otherwise tick() keeps trying.
    model();
    settleThread();
    if (edition != 0)
        K204MessageWindow::requestCreate(edition);
}

// Stops the timer first so that no tick meets half-destroyed states. The states still active are
// then left before they are deleted; those in m_retired and m_leftStates were left earlier and are
// only deleted.
LauncherMgr::~LauncherMgr()
{
    m_tickTimer->stop();
    if (m_currentState)
        m_currentState->leave();
    if (m_installSyncState && !m_installSyncState->hasLeft())
        m_installSyncState->leave();
    LauncherConfig::instanceOf(m_edition)->stopGameProcess();
    for (StateBase *state : m_retired)
        delete state;
    for (StateBase *state : m_leftStates)
        delete state;
    delete m_installSyncState;
    delete m_currentState;
    SPDLOG_INFO("~LauncherMgr");
}

int LauncherMgr::gameId() const
{
    return LauncherConfig::gameIdForEdition(m_edition);
}

// Returns the edition's model, or null while there is none, and connects its signals the first
// time it is seen. Callers keep the returned pointer while they emit, so the model can't be
// destroyed in the middle of a signal.
std::shared_ptr<K204Model> LauncherMgr::model()
{
    std::shared_ptr<K204Model> title = K204Model::modelForEdition(m_edition);
    attachModel(title.get());
    return title;
}

// Moves the manager to the worker thread and returns true only when it did. Qt lets an object be
// moved only from the thread it lives in, so a call from elsewhere does nothing. After true the
// caller must stop touching the manager, since it now belongs to the other thread.
bool LauncherMgr::settleThread()
{
    QThread *worker = Installed<LauncherAppHost>::current()->workerThread();
    if (!worker || worker == thread() || QThread::currentThread() != thread())
        return false;
    moveToThread(worker);
    return true;
}

void LauncherMgr::attachModel(K204Model *title)
{
    // A model of another edition is refused, so its signals can't drive this manager.
    if (!title || title->edition() != m_edition)
        return;
    {
        // Checking and storing under one lock keeps two threads in model() from both connecting,
        // which would run each slot twice for one signal.
        QMutexLocker locker(&m_stateLock);
        if (m_attachedModel == title)
            return;
        m_attachedModel = title;
    }
    // These are automatic connections: a signal emitted on another thread is queued to the
    // manager's thread, where the slots can work on the states. The two direct connections are the
    // exceptions.
    connect(title, &K204Model::sigFailureHandle, this, &LauncherMgr::onFailureHandle);
    connect(title, &K204Model::sigGameButtonAction, this, &LauncherMgr::onGameButtonAction);
    connect(title, &K204Model::sigGameUpdate, this, &LauncherMgr::onGameUpdate);
    connect(title, &K204Model::sigRepairFromCrash, this, &LauncherMgr::onGameCrash);
    // The sender waits until the title's processes are gone.
    connect(title, &K204Model::sigClearGameProgress, this, &LauncherMgr::killGameAndWait,
            Qt::DirectConnection);
    connect(title, &K204Model::sigPatchFromGame, this,
            [this](const QString &payload) {
                // The route is chosen when the text arrives here, not when it was sent. Once
                // onEnterExtendDownloadSlot has run, the same signal goes to the PatchDownload
                // parser instead of the Patch parser.
                if (m_extendRouting)
                    onPatchDownloadMsgSlot(payload);
                else
                    onPatchSlot(payload);
            });
    connect(title, &K204Model::sigExtendDownloadFromGame, this,
            &LauncherMgr::onExtendDownloadFromGameSlot);
    connect(title, &K204Model::sigStartPatch, this, &LauncherMgr::onStartPatchSlot);
    connect(title, &K204Model::sigGamePatchOnly, this, &LauncherMgr::onGamePatchOnly);
    connect(title, &K204Model::sigPauseOrContinueDownload, this,
            &LauncherMgr::onPauseOrContinueDownload);
    connect(title, &K204Model::sigCancelDownload, this, &LauncherMgr::onCancelDownloadSlot);
    connect(title, &K204Model::sigLogoutCancelDownload, this,
            &LauncherMgr::onLogoutCancelDownloadSlot);
    connect(title, &K204Model::sigLimitDownloadSpeed, this, &LauncherMgr::onLimitDownloadSpeed);
    connect(title, &K204Model::sigInstall7zStatus, this, &LauncherMgr::onInstall7zStatusSlot);
    connect(title, &K204Model::sigInstall7zProgress, this,
            &LauncherMgr::onInstall7zProgressSlot);
    // At once, on the stopping thread: the next query already sees it.
    connect(
        title, &K204Model::sigGameProcessStopped, this, [this] { downloadAction = 10; },
        Qt::DirectConnection);
}

void LauncherMgr::report(const QString &subType, const QString &text, const QString &state,
                         int index, const QString &reason)
{
    postLauncherReport(m_edition, subType, text, state, index, reason);
}

// ---- states ---------------------------------------------------------------------------------

StateBase *LauncherMgr::createState(int id)
{
    // The caller owns the new state. StateId::Idle has no case of its own, so it becomes a plain
    // StateBase, as does an unknown id.
    switch (id) {
    case StateId::Init:
        return new StateInit(this);
    case StateId::SelfUpdate:
        return new StateSelfUpdate(this);
    case StateId::JudgeInstall:
        return new StateJudgeInstall(this);
    case StateId::ExtendDownload:
        return new StateExtendDownload(this);
    case StateId::DLPrepare:
        return new StateDLPrepare(this);
    case StateId::Download:
        return new StateDownload(this);
    case StateId::DLVerify:
        return new StateDLVerify(this);
    case StateId::Install:
        return new StateInstall(this);
    case StateId::Patch:
        return new StatePatch(this);
    case StateId::StartGame:
        return new StateStartGame(this);
    case StateId::InstallSync:
        return new StateInstallSync(this);
    default:
        return new StateBase(this);
    }
}

// Puts a state into one of the two slots and hands the old one to the caller, who must leave, keep
// or retire it. For the current slot the id is stored as well under the same lock, with 0 for
// null, so that other threads can ask for the id without touching a state that may be on its way
// out.
StateBase *LauncherMgr::exchangeState(StateBase *&slot, StateBase *state)
{
    QMutexLocker locker(&m_stateLock);
    StateBase *old = slot;
    slot = state;
    if (&slot == &m_currentState)
        m_currentStateId = state ? state->id() : 0;
    return old;
}

// Puts off the deletion to a later tick. A state often gets here through a call made from its own
// update() or enter(), and deleting it at once would destroy an object whose method is still
// running.
void LauncherMgr::retire(StateBase *state)
{
    if (state)
        m_retired.push_back(state);
}

// Being in a slot is not enough: fail() can leave the install-sync state and keep it in its slot
// until its workers quit. The state is dereferenced here, so it must not have been deleted yet.
bool LauncherMgr::isActive(const StateBase *state) const
{
    return state && !state->hasLeft()
           && (state == m_currentState || state == m_installSyncState);
}

// Guards the slots against late results. Workers can report after their state was left, and acting
// on that would move the pipeline away from where it is now. The dropped result is logged and
// reported with its details; callers return at once on false.
bool LauncherMgr::actsOn(const StateBase *state, const QString &result, const QString &details)
{
    if (isActive(state))
        return true;
    const QString name = state ? state->name() : QString();
    SPDLOG_WARN("{} {} ignored: the state was left{}", name.toStdString(), result.toStdString(),
                details.toStdString());
    report(QStringLiteral("LAUNCHER_ERROR"),
           QStringLiteral("%1 %2 after leave%3").arg(name, result, details));
    return false;
}

// The heartbeat of the pipeline: it picks up a new thread or model, deletes retired states and
// updates the active and the left ones.
void LauncherMgr::tick()
{
    // A manager first used before the worker thread existed moves there now.
    if (settleThread())
        return;
    // Called for its side effect: a model created since the last tick gets connected here.
    model();
    // The period is read again at each tick, so a changed value takes effect without a restart.
    m_tickTimer->setInterval(pipelinePeriodMs(PipelinePeriod::Tick));
    // The list is emptied before the deletions. What the updates below retire lands in the fresh
    // list and lives until the next tick, when its calls have returned.
    for (StateBase *state : std::exchange(m_retired, {}))
        delete state;
    if (m_currentState)
        m_currentState->update();
    if (m_installSyncState)
        m_installSyncState->update();
    // A left state may report quit from its update: walk a copy.
    const std::vector<StateBase *> left = m_leftStates;
    for (StateBase *state : left) {
        // An earlier update in this loop may have taken this state off the list through
        // onWorkerQuitFinish; it is then skipped.
        if (std::find(m_leftStates.begin(), m_leftStates.end(), state) != m_leftStates.end())
            state->update();
    }
}

// Replaces the current state. Entering the id that is already current is refused and leaves that
// state running, so a restart has to pass through Idle, as onSearchGamePatchSlot does. Must run on
// the manager's thread.
void LauncherMgr::enter(int id)
{
    if (m_currentState && m_currentState->id() == id) {
        SPDLOG_ERROR("[State] state enter again, state:{}", m_currentState->name().toStdString());
        return;
    }
    StateBase *old = m_currentState;
    if (old)
        old->leave();
    StateBase *state = createState(id);
    // The slot is filled before enter() runs, because the new state may report from inside it and
    // actsOn accepts only a state found in a slot.
    exchangeState(m_currentState, state);
    if (old) {
        // A state whose workers are still ending stays in m_leftStates and keeps getting updates
        // until onWorkerQuitFinish retires it. Any other old state is deleted at a later tick.
        if (old->waitsForWorker()) {
            QMutexLocker locker(&m_stateLock);
            m_leftStates.push_back(old);
        } else {
            retire(old);
        }
    }
    // The state may move the pipeline on from inside its enter; nothing touches it afterwards.
    state->enter();
}

void LauncherMgr::enterOnOwnThread(int id)
{
    QMetaObject::invokeMethod(this, [this, id] { enter(id); });
}

void LauncherMgr::enterOnOwnThreadAndWait(int id)
{
    runOnOwnThreadAndWait([this, id] { enter(id); });
}

// A blocking queued call to the caller's own thread would deadlock, so there the step runs
// directly. From another thread the caller waits until the manager's event loop has run the step,
// and must not hold a lock that the step takes.
void LauncherMgr::runOnOwnThreadAndWait(const std::function<void()> &step)
{
    if (QThread::currentThread() == thread())
        step();
    else
        QMetaObject::invokeMethod(this, step, Qt::BlockingQueuedConnection);
}

// Ends a state that succeeded: does the closing work that belongs to its id, then enters nextId. A
// report from a state already left is dropped before any of this.
void LauncherMgr::finish(StateBase *state, int nextId)
{
    if (!actsOn(state, QStringLiteral("finish"), QStringLiteral(", next:%1").arg(nextId)))
        return;
    const QString text = QStringLiteral("[STATE] %1 finish...").arg(state->name());
    SPDLOG_INFO("{}", text.toStdString());
    report(QStringLiteral("LAUNCHER_STATE"), text);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    switch (state->id()) {
    case StateId::DLPrepare:
        if (const auto title = model())
            emit title->sigProgressUpdate(
                0,
                QStringLiteral("正在下载创角包：<span style='color:#BD8B28;'>%1</span>/%2")
                    .arg(sizeText(0), sizeText(config->getTotalSize())),
                -1);
        break;
    case StateId::Download:
        // The argument decides whether the verify step is entered from there. With sync install it
        // is false, and only the display and the report are updated.
        startCheckMd5Thread(!config->isSyncInstall());
        break;
    case StateId::Install:
    case StateId::InstallSync: {
        report(QStringLiteral("LAUNCHER_INSTALL"), QStringLiteral("installFinish"));
        config->saveInstallGameVersion();
        // The signal goes out only when the flag changes, so a repeated install of an installed
        // game doesn't announce it again. onJudgeInstallFinish clears the flag before a download.
        if (!config->isInstalled()) {
            config->setInstalled(true);
            if (const auto title = model())
                emit title->sigIsInstalled();
        }
        config->setLauncherPathToGame();
        renameFiles(QDir::toNativeSeparators(config->getInstallPath(true) + QLatin1Char('/')),
                    config->getLauncherRootPath(true) + QLatin1Char('/'));
        config->deleteDownload(true);
        // An install-sync state beside the download sits in its own slot, which enter() below
        // doesn't clear, so it is left and retired here. When it is the current state instead,
        // that slot is empty, this does nothing and enter() leaves it. The state is only retired,
        // so it stays valid until a later tick.
        if (state->id() == StateId::InstallSync)
            dropInstallSyncState(true);
        break;
    }
    default:
        break;
    }
    enter(nextId);
}

QString LauncherMgr::errorText(int code, const QString &detail)
{
    static const QHash<int, QString> texts = {
        {2, QStringLiteral("网络异常，请检查网络后重试")},
        {3, QStringLiteral("文件大小错误")},
        {4, QStringLiteral("文件hash错误")},
        {5, QStringLiteral("写文件错误")},
        {6, QStringLiteral("磁盘空间不足，请清理磁盘后重试")},
        {7, QStringLiteral("操作不被允许")},
        {8, QStringLiteral("文件IO错误")},
        {9, QStringLiteral("文件权限不足")},
        {10, QStringLiteral("文件%1\n打开失败")},
        {11, QStringLiteral("安装文件:%1 不存在，是否重新下载该文件")},
        {12, QStringLiteral("未知错误")},
        {13, QStringLiteral("文件校验失败")},
        {14, QStringLiteral("解压程序创建失败")},
        {15, QStringLiteral("获取7z文件:%1 大小失败,是否重新下载该文件")},
        {16, QStringLiteral("解压文件失败")},
        {17, QStringLiteral("游戏程序不存在\n请重新安装游戏！")},
        {18, QStringLiteral("patch程序异常退出")},
        {19, QStringLiteral("patch程序不存在\n请重新安装游戏！")},
        {21, QStringLiteral("下载文件%1重命名失败,请检查文件是否存在或被占用")},
        {22, QStringLiteral("下载参数错误")},
        {23, QStringLiteral("下载失败，是否重试错误数据")},
    };
    // A code missing from the table, such as 1 or 20, gives an empty text. The detail is used only
    // where the text has a %1: code 11 names the file, while code 3 ignores it.
    const QString text = texts.value(code);
    return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
}

// Ends a state that failed. A failing main state also ends the install-sync state, goes to Idle
// and shows the message. An install-sync state failing beside a running download ends alone, and
// the download goes on without a message.
void LauncherMgr::fail(StateBase *state, int code, const QString &msg, const QString &detail)
{
    if (!actsOn(state, QStringLiteral("fail"),
                QStringLiteral(", errorCode:%1, msg:%2").arg(code).arg(msg)))
        return;
    SPDLOG_ERROR("{}", QStringLiteral("%1 fail, errorCode:%2, msg:%3")
                           .arg(state->name())
                           .arg(code)
                           .arg(msg)
                           .toStdString());
    // Worked out before anything is left, because enter() below changes the current id.
    const bool syncBesideDownload = state->id() == StateId::InstallSync
                                    && currentStateId() == StateId::Download;
    if (m_installSyncState && !m_installSyncState->hasLeft())
        m_installSyncState->leave();
    if (syncBesideDownload)
        return;
    enter(StateId::Idle);
    if (const auto title = model())
        emit title->sigFailMsg(code, errorText(code, detail));
}

// The slot is emptied before leave() runs, so whatever that calls back finds no install-sync
// state. Pass false when the state's workers have already quit and it needs no leave().
void LauncherMgr::dropInstallSyncState(bool leave)
{
    StateBase *state = exchangeState(m_installSyncState, nullptr);
    if (!state)
        return;
    if (leave)
        state->leave();
    retire(state);
}

bool LauncherMgr::isPatchingOrExtendDownloading() const
{
    const int id = currentStateId();
    return id == StateId::Patch || id == StateId::ExtendDownload;
}

bool LauncherMgr::isDownloadingOrVerifying() const
{
    // downloadAction is 6 from a pause in onPauseOrContinueDownload until another action replaces
    // it, so a paused download still counts here even after its state was left.
    return (currentStateId() == StateId::Download && m_downloadActive) || downloadAction == 6;
}

// True only when an install-sync state exists, in either slot, and an extractor is registered. The
// first lock is released before the second is taken, so the two are not nested and set no locking
// order.
bool LauncherMgr::isSyncInstalling() const
{
    {
        QMutexLocker locker(&m_stateLock);
        if (!m_installSyncState && m_currentStateId != StateId::InstallSync)
            return false;
    }
    QMutexLocker locker(&m_extractorLock);
    return m_extractorPid != 0;
}

// ---- the title's processes and windows ------------------------------------------------------

QString LauncherMgr::gameClientPath() const
{
    return LauncherConfig::instanceOf(m_edition)->gameClientPath();
}

void LauncherMgr::killGame()
{
    killProcessesByImage(m_edition, gameClientPath());
}

void LauncherMgr::killGameAndWait()
{
    runOnOwnThreadAndWait([this] { killGame(); });
}

// Compares the process's image with the game and client executables under the install folder.
// Without a stored folder nothing matches, since there is no full path to compare with.
bool LauncherMgr::isTitleProcess(quint32 pid) const
{
    const QString installPath = LauncherConfig::instanceOf(m_edition)->getInstallPath(true);
    if (installPath.isEmpty())
        return false;
    for (const char *relative : {TitlePaths::gameExe, TitlePaths::clientExe}) {
        if (isProcessOfImage(pid, joinPath(installPath, QString::fromLatin1(relative))))
            return true;
    }
    return false;
}

bool LauncherMgr::sendToGame(const QByteArray &text)
{
    SPDLOG_INFO("send to game:{}", text.toStdString());
    return sendText(text);
}

// The text goes out as UTF-8 through WM_SETTEXT; QByteArray supplies the closing zero. The call
// blocks until the title answers or the timeout ends, and returns true only for a nonzero answer,
// so callers should hold no lock.
bool LauncherMgr::sendText(const QByteArray &text)
{
    LRESULT result = 0;
    return platform::WindowBus::sendMessageTimeout(gameWindow, WM_SETTEXT, 0,
                                                   LPARAM(text.constData()), kSendTimeoutMs,
                                                   &result)
           && result != 0;
}

// Builds the command text: 9 with "524288" becomes "send_message_to_game;9|524288", and 10 without
// a value becomes "send_message_to_game;10". A null value drops the '|', while an empty but
// non-null one keeps it.
bool LauncherMgr::sendGameCommand(int command, const QString &value, bool logged)
{
    QString text = QStringLiteral("send_message_to_game;%1").arg(command);
    if (!value.isNull())
        text += QLatin1Char('|') + value;
    const QByteArray bytes = text.toUtf8();
    return logged ? sendToGame(bytes) : sendText(bytes);
}

HWND LauncherMgr::getMessageWindow() const
{
    if (m_edition == 0)
        return K204MessageWindow::mainWindow();
    K204MessageWindow::requestCreate(m_edition);
    return K204MessageWindow::handle(m_edition);
}

// Learns the title's window from its first text. The head "send_message_to_launcher@1234" stores
// window 1234 and returns "send_message_to_launcher". A head without the prefix, or one that comes
// once a window is known, is returned as it came. onPatchCompleteSlot clears the window, so the
// next title is learned anew.
QString LauncherMgr::learnGameWindow(const QString &text, const QString &head)
{
    if (!head.startsWith(kLauncherPrefix) || gameWindow)
        return head;
    const QStringList pieces = head.split(QLatin1Char('@'));
    if (pieces.size() < 2) {
        report(QStringLiteral("LAUNCHER_ERROR"),
               QStringLiteral("[StatePatch] gamewId is empty, msg: %1").arg(text),
               QStringLiteral("StatePatch"), 80, QStringLiteral("EmptyGameIdError"));
        return head;
    }
    if (const auto title = model())
        title->setGameWinId(pieces[1].toULongLong());
    else
        gameWindow = pieces[1].toULongLong();
    // A limit is sent as soon as there is a window to send it to. It is kept in KiB per second and
    // sent in bytes: 512 becomes 524288. The cast comes first because 2097152 KiB already
    // overflows a 32-bit int.
    if (isLimitDownloadSpeed())
        sendGameCommand(9, QString::number(qint64(getLimitDownloadSpeedValue()) * 1024));
    return pieces[0];
}

// Registers the running extractor and who gets its messages; pid 0 clears both. Only a weak
// pointer is kept, so the registration doesn't keep the receiver alive after its install ends.
void LauncherMgr::setExtractor(quint32 pid, std::weak_ptr<ExtractorReports> reports)
{
    QMutexLocker locker(&m_extractorLock);
    m_extractorPid = pid;
    m_extractorReports = pid ? std::move(reports) : std::weak_ptr<ExtractorReports>();
}

bool LauncherMgr::isExtractorProcess(quint32 pid) const
{
    QMutexLocker locker(&m_extractorLock);
    // Pid 0 must not match, because m_extractorPid is 0 when no extractor is registered.
    return pid != 0 && pid == m_extractorPid;
}

// ---- operations of the states ---------------------------------------------------------------

void LauncherMgr::notifyDLPrepareInit()
{
    if (const auto title = model())
        emit title->sigDLPrepareInit();
}

void LauncherMgr::notifyExtendDownloadInit()
{
    if (const auto title = model())
        emit title->sigExtendDownloadInit();
}

void LauncherMgr::notifyPatchInit()
{
    if (const auto title = model())
        emit title->sigPatchInit();
}

void LauncherMgr::notifyDownloadFail()
{
    if (const auto title = model())
        emit title->sigFailCode(3);
}

void LauncherMgr::notifyPatchFailCode()
{
    if (const auto title = model())
        emit title->sigFailCode(10);
}

void LauncherMgr::onPatchCrashTimeout()
{
    // Idle comes before the signal, so a receiver that reacts by starting the pipeline again isn't
    // undone by a later move to Idle.
    enter(StateId::Idle);
    if (const auto title = model())
        emit title->sigFailCode(4);
}

void LauncherMgr::onExtendGameExit()
{
    enter(StateId::Idle);
    Installed<LauncherHost>::current()->exitExceptionOnDownload();
    if (const auto title = model())
        emit title->sigFailCode(4);
}

// The signal takes the text before the percentage, unlike the parameters here, so mind the order
// when changing either.
void LauncherMgr::updateProgress(float progress, float percent, const QString &text)
{
    if (const auto title = model())
        emit title->sigProgressUpdate(progress, text, percent);
}

void LauncherMgr::updateSpeed(const QString &text)
{
    if (const auto title = model())
        emit title->sigSpeedUpdate(text);
}

void LauncherMgr::updateInstallSyncDesc(float, const QString &text)
{
    // The install text appears only when it doesn't compete with the download's own text: once the
    // download has finished, or when InstallSync is the current state.
    const bool shown
        = (LauncherConfig::instanceOf(m_edition)->isAllFinish() && m_installSyncState)
          || currentStateId() == StateId::InstallSync;
    if (!shown)
        return;
    if (const auto title = model())
        emit title->sigProgressDescUpdate(text);
}

void LauncherMgr::onDownloadJobEnd(int finished)
{
    // A pause, a cancel or a lost network ends the job too, with blocks still to fetch.
    if (finished)
        LauncherConfig::instanceOf(m_edition)->setAllFinish(true);
    if (const auto title = model())
        emit title->sigDownloadAction(0);
}

// The finished flag is set before the install-sync state hears of it, because
// updateInstallSyncDesc lets its texts through only with that flag. Without sync install,
// startCheckMd5Thread moves on to DLVerify; with it, the install-sync state carries on from here.
void LauncherMgr::onDownloadComplete()
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    config->setAllFinish(true);
    startCheckMd5Thread(!config->isSyncInstall());
    if (m_installSyncState)
        m_installSyncState->onDownloadComplete();
}

// Starts the install beside the download and does nothing while one is already running, so
// repeated calls start no second one.
void LauncherMgr::startInstallSync()
{
    if (!LauncherConfig::instanceOf(m_edition)->isSyncInstall())
        return;
    if (m_installSyncState) {
        if (!m_installSyncState->hasLeft())
            return;
        // A left one whose workers still end makes way for the new run: it goes once they have
        // quit, as other left states do.
        StateBase *left = exchangeState(m_installSyncState, nullptr);
        QMutexLocker locker(&m_stateLock);
        m_leftStates.push_back(left);
    }
    StateBase *state = createState(StateId::InstallSync);
    // As in enter(), the slot is filled first so that a report made inside enter() is accepted.
    exchangeState(m_installSyncState, state);
    state->enter();
}

// The finishing state is the one beside the download if there is one, otherwise the current state.
// After that, the title's patch texts are read as those of the extend download.
void LauncherMgr::finishInstallSyncToExtend()
{
    finish(m_installSyncState ? m_installSyncState : m_currentState, StateId::ExtendDownload);
    onEnterExtendDownloadSlot();
}

void LauncherMgr::onInstallSyncFilesFail(StateBase *state, const QStringList &files)
{
    if (!actsOn(state, QStringLiteral("install files fail"),
                QStringLiteral(", files:%1").arg(files.join(QLatin1Char(',')))))
        return;
    // Idle is entered first and the install-sync state dropped after it, so both are gone when the
    // message with the joined file names goes out.
    enter(StateId::Idle);
    dropInstallSyncState(true);
    if (const auto title = model())
        emit title->sigFailMsg(12, QStringLiteral("安装文件（%1）异常\n是否重试安装流程？")
                                       .arg(files.join(QLatin1Char(','))));
}

// The code given goes only to the log. The model always gets 14 with a text naming the files,
// which asks whether to fetch the faulty data again.
void LauncherMgr::onDlVerifyFail(StateBase *state, int code, const QString &msg,
                                 const QString &files)
{
    SPDLOG_ERROR("DL Verify Fail: msg is {} -- code is {} -- file is {}", msg.toStdString(), code,
                 files.toStdString());
    if (!actsOn(state, QStringLiteral("dlVerify fail"),
                QStringLiteral(", errorCode:%1, msg:%2, files:%3").arg(code).arg(msg, files)))
        return;
    enter(StateId::Idle);
    const QString retry = QStringLiteral("DlVerify Fail Retry! files:%1").arg(files);
    SPDLOG_INFO("{}", retry.toStdString());
    report(QStringLiteral("LAUNCHER_DOWNLOAD"), retry);
    if (const auto title = model())
        emit title->sigFailMsg(
            14, QStringLiteral("安装文件（%1）异常\n是否重新下载文件异常数据？").arg(files));
}

void LauncherMgr::onInstallSizeFail(StateBase *state, int code, const QString &msg,
                                    const QString &file)
{
    SPDLOG_ERROR("Install Size Fail: msg is {} -- code is {} -- file is {}", msg.toStdString(),
                 code, file.toStdString());
    if (!actsOn(state, QStringLiteral("install size fail"),
                QStringLiteral(", errorCode:%1, msg:%2, file:%3").arg(code).arg(msg, file)))
        return;
    enter(StateId::Idle);
    // Here the message is just the file name; code 13 tells the receiver what it stands for.
    if (const auto title = model())
        emit title->sigFailMsg(13, file);
}

// The install-sync workers have ended, so their state can go without another leave(). A cancel
// that waited for them deletes the download now, and the flag is cleared first so that this
// happens once.
void LauncherMgr::onInstallSyncQuitFinish()
{
    SPDLOG_INFO("delete state_installsync");
    dropInstallSyncState(false);
    if (m_cancelRequested) {
        m_cancelRequested = false;
        LauncherConfig::instanceOf(m_edition)->deleteDownload(false);
    }
}

// The workers of a download or another state have ended. This completes a pause, a cancel or a
// leave: it moves the pipeline to Idle if the state is still current, retires the state and
// carries out a waiting deletion.
void LauncherMgr::onWorkerQuitFinish(StateBase *state)
{
    const LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    // After a pause the Download state stays current while its workers stop, and only here does
    // the pipeline become Idle. A state that was already replaced skips this.
    if ((config->isSyncInstall() || currentStateId() == StateId::Download) && m_currentState
        && state == m_currentState && currentStateId() != StateId::ExtendDownload)
        enter(StateId::Idle);
    // Searched after the move to Idle on purpose: that enter() may just have put this very state
    // on the list. Its workers are done, so it comes off again and is retired.
    const auto left = std::find(m_leftStates.begin(), m_leftStates.end(), state);
    if (left != m_leftStates.end()) {
        SPDLOG_INFO("delete last state: {}", state->name().toStdString());
        {
            QMutexLocker locker(&m_stateLock);
            m_leftStates.erase(left);
        }
        retire(state);
    }
    // While an install-sync state still exists, the deletion is left to onInstallSyncQuitFinish,
    // because its workers may still be using the downloaded files.
    if (m_cancelRequested && !m_installSyncState) {
        m_cancelRequested = false;
        LauncherConfig::instanceOf(m_edition)->deleteDownload(false);
    }
}

void LauncherMgr::requestStartGame()
{
    if (const auto title = model())
        emit title->sigStartGame();
}

void LauncherMgr::startCheckMd5Thread(bool enterNext)
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    if (const auto title = model()) {
        emit title->sigProgressUpdate(config->getFirstPackageProgress() * 100, QString(), -1);
        emit title->sigSpeedDesc(QString());
        emit title->sigCAUpdate(0);
    }
    SPDLOG_INFO("install check start");
    report(QStringLiteral("LAUNCHER_INSTALL"), QStringLiteral("startCheckMd5"));
    if (enterNext)
        enter(config->isSyncInstall() ? StateId::InstallSync : StateId::DLVerify);
}

// Tells the game where its launcher is, but only when the install folder is known and the launcher
// really exists in it; otherwise config.ini stays untouched.
void LauncherMgr::writeLauncherPathToGameConfig()
{
    const QString installPath = Installed<LauncherHost>::current()->installPath(gameId());
    if (installPath.isEmpty())
        return;
    const QString launcher
        = joinPath(installPath, QStringLiteral("Client/Binaries/Win64/zorva/%1")
                                    .arg(platform::programFileName(
                                        QStringLiteral("ZorvaGamesLauncher.exe"))));
    if (!QFileInfo::exists(launcher))
        return;
    QSettings settings(joinPath(installPath, QStringLiteral("Client/config.ini")),
                       QSettings::IniFormat);
    // Without a codec QSettings writes non-ASCII characters as escapes. It has to be set before
    // the value is written, as the path may hold such characters.
    settings.setIniCodec("UTF-8");
    settings.setValue(QStringLiteral("launcher_path/path"), QFileInfo(launcher).absoluteFilePath());
}

void LauncherMgr::sendSpeedLimitToGame()
{
    bool limited;
    int value;
    {
        // Both values are read under one lock so that they belong together; it is released before
        // the send, which can block.
        QMutexLocker locker(&m_speedLock);
        limited = isLimitDownloadSpeed();
        value = getLimitDownloadSpeedValue();
    }
    const QString text = QStringLiteral("limit speed change: isLimit:%1 limitSpeed:%2")
                             .arg(limited ? 1 : 0)
                             .arg(value);
    // The title gets bytes per second, or -1 for no limit: 512 KiB is sent as 524288. The command
    // isn't logged, since the report below carries the same values.
    sendGameCommand(9, QString::number(limited ? qint64(value) * 1024 : -1), false);
    report(QStringLiteral("LAUNCHER_SPEED"), text, QStringLiteral("StatePatch"), 80);
}

// Sends the limit again while the title seems not to follow it, at most count times. A limit of
// 1024 KiB/s tolerates up to (1024 + 1024) * 1024 = 2097152 bytes/s before another try. A speed of
// 0 means none was measured yet and also leads to a retry.
void LauncherMgr::recheckSpeedLimit(int count)
{
    bool limited;
    int value;
    {
        QMutexLocker locker(&m_speedLock);
        limited = isLimitDownloadSpeed();
        value = getLimitDownloadSpeedValue();
    }
    if (!limited || (m_currentSpeed != 0 && m_currentSpeed <= (qint64(value) + 1024) * 1024))
        return;
    // With the manager as context the timer fires on its thread and is dropped if the manager is
    // destroyed. A count of 10 gives ten sends at most, as the last one runs with count 1 and
    // schedules no more.
    QTimer::singleShot(pipelinePeriodMs(PipelinePeriod::Recheck), this, [this, count] {
        onSpeedLimitChangeSlot(0);
        if (count >= 2)
            recheckSpeedLimit(count - 1);
    });
}

void LauncherMgr::setPatchOnlyOfPatchState()
{
    if (m_currentState && m_currentState->id() == StateId::Patch)
        m_currentState->setPatchOnly();
}

// ---- slots ----------------------------------------------------------------------------------

void LauncherMgr::onRepairFinishSlot(int exitCode)
{
    SPDLOG_INFO("repair finish code:{}", exitCode);
    if (const auto title = model())
        emit title->sigFailCode(exitCode != 0 ? 1 : 0);
    if (exitCode == 0)
        report(QStringLiteral("Repair"), QStringLiteral("repair succeed"));
    else
        report(QStringLiteral("LAUNCHER_ERROR"), QStringLiteral("repair fail, code:%1").arg(exitCode));
}

void LauncherMgr::onInitDataFail(StateBase *state)
{
    if (!actsOn(state, QStringLiteral("init fail"), {}))
        return;
    if (const auto title = model())
        emit title->sigFailCode(2);
    enter(StateId::Idle);
}

// A game start runs Init, SelfUpdate and JudgeInstall in turn, each step entered by the slot that
// ends the one before. onJudgeInstallFinish then splits the path.
void LauncherMgr::onInitDataFinish(StateBase *state)
{
    if (!actsOn(state, QStringLiteral("init finish"), {}))
        return;
    if (const auto title = model())
        emit title->sigInitDataFinish(gameId());
    enter(StateId::SelfUpdate);
}

void LauncherMgr::onSelfUpdateStateSlot(StateBase *state)
{
    if (!actsOn(state, QStringLiteral("self update finish"), {}))
        return;
    enter(StateId::JudgeInstall);
}

// Result 0 leads to Patch, 1 to 3 to a full download and 4 to the extend download; any other value
// changes nothing. The result is kept because onSkipSelfUpdateSlot takes the same path again.
void LauncherMgr::onJudgeInstallFinish(StateBase *judge, int state)
{
    if (!actsOn(judge, QStringLiteral("judge install finish"), QStringLiteral(", result:%1").arg(state)))
        return;
    m_judgeResult = state;
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    const auto title = model();
    switch (state) {
    case 0:
        if (title) {
            // The button changes unless isLauncherCmpVersion() holds and no patch is forced;
            // sigAboutToPatch goes out in both cases.
            if (!config->isLauncherCmpVersion() || config->isForcePatch())
                emit title->sigButtonState(3);
            emit title->sigAboutToPatch();
        }
        enter(StateId::Patch);
        break;
    case 1:
    case 2:
    case 3: {
        const QString path = Installed<LauncherHost>::current()->installPath(gameId());
        if (path.isEmpty()) {
            if (title)
                emit title->sigButtonState(0);
            enter(StateId::Idle);
            break;
        }
        // One folder serves for installing and for downloading. Both paths are set before
        // onStartDownloadSlot, which may enter DLPrepare straight away.
        config->setInstallPath(path);
        config->setDownLoadPath(path);
        // Replaces a 6 left by an earlier pause, with which parseTitlePayload would go on showing
        // the paused text.
        downloadAction = 3;
        config->setInstalled(false);
        onStartDownloadSlot();
        if (title)
            emit title->sigButtonState(3);
        report(QStringLiteral("LAUNCHER_DOWNLOAD"), QStringLiteral("startDownload"));
        Installed<LauncherHost>::current()->installGameStart(gameId());
        break;
    }
    case 4:
        if (title)
            emit title->sigInitAction();
        writeLauncherPathToGameConfig();
        enter(StateId::ExtendDownload);
        onEnterExtendDownloadSlot();
        break;
    default:
        break;
    }
}

void LauncherMgr::onGameButtonAction()
{
    // Remembers that the user pressed the button, until enterIdleAndFreeButton uses it up. The
    // update-only flag is cleared next, because that method tests it first and would otherwise
    // treat this run as a mere update check.
    m_buttonPending = true;
    LauncherConfig::instanceOf(m_edition)->setJustDetectUpdate(false);
    enter(StateId::Init);
}

// There is no state object before the first enter(), whereas Idle later is one. Without this test
// an early pause or continue would reach the default branches and enter DLPrepare.
bool LauncherMgr::startedOnce(const char *operation) const
{
    if (m_currentState)
        return true;
    SPDLOG_INFO("[k204] {} before the pipeline started: ignored", operation);
    return false;
}

void LauncherMgr::pauseBranch()
{
    switch (currentStateId()) {
    case StateId::ExtendDownload:
        // In this state the title itself downloads, so it is asked to pause; onStartDownloadSlot
        // sends 11 to resume it.
        sendGameCommand(10);
        break;
    case StateId::Download:
        // The install beside the download stops too. The Download state itself remains current
        // until its workers have quit and onWorkerQuitFinish enters Idle.
        if (m_installSyncState && !m_installSyncState->hasLeft())
            m_installSyncState->leave();
        m_currentState->stopWorkers();
        break;
    default:
        enter(StateId::DLPrepare);
        break;
    }
}

void LauncherMgr::onPauseOrContinueDownload(bool paused)
{
    if (!startedOnce(paused ? "pause" : "continue"))
        return;
    if (!paused) {
        downloadAction = 3;
        onStartDownloadSlot();
        return;
    }
    // Set before the title or the workers are told, so progress texts that still arrive are
    // already treated as those of a paused download.
    downloadAction = 6;
    pauseBranch();
}

// An update asked for without the start button. The update-only flag makes the end of the run free
// the button without counting as a button start, and onPatchCompleteSlot clears the forced patch.
void LauncherMgr::onGameUpdate()
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    config->setJustDetectUpdate(true);
    config->setForcePatch(true);
    if (const auto title = model()) {
        emit title->sigButtonState(4);
        emit title->sigArrowHide(gameId());
    }
    enter(StateId::Patch);
}

void LauncherMgr::onGameCrash()
{
    if (const auto title = model())
        emit title->sigInit();
}

void LauncherMgr::onStartPatchSlot()
{
    enter(StateId::Patch);
}

void LauncherMgr::onGamePatchOnly()
{
    // If Patch is already current it is marked before its title is killed, and the enter() below
    // then leaves that state running. From another state the enter() starts a new Patch.
    setPatchOnlyOfPatchState();
    killGame();
    enter(StateId::Patch);
}

// Enters Idle and frees the button if this run had taken it. Returns true only for a run begun
// with the button; an update check frees the button but returns false. The exchange uses the press
// up, so a second call returns false.
bool LauncherMgr::enterIdleAndFreeButton(const std::shared_ptr<K204Model> &title)
{
    enter(StateId::Idle);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    if (config->isJustDetectUpdate()) {
        if (title)
            emit title->sigButtonState(2);
        config->setJustDetectUpdate(false);
        return false;
    }
    if (!m_buttonPending.exchange(false))
        return false;
    if (title)
        emit title->sigButtonState(2);
    return true;
}

void LauncherMgr::onPatchCompleteSlot()
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    const auto title = model();
    enterIdleAndFreeButton(title);
    // Cleared only after the old state was left, so its leave() could still reach the title. With
    // 0 here, learnGameWindow accepts the window of the next title.
    gameWindow = 0;
    if (title)
        emit title->sigPatchComplete();
    config->stopGameProcess();
    config->setForcePatch(false);
}

void LauncherMgr::onPatchFailSlot(const QString &desc)
{
    if (const auto title = model())
        emit title->sigFailMsg(9, desc);
}

void LauncherMgr::onPatchRetrySlot(const QString &desc)
{
    if (const auto title = model())
        emit title->sigFailMsg(8, desc);
}

void LauncherMgr::onMainPanelShowSlot()
{
    enter(StateId::SelfUpdate);
}

// Resumes from the stored judge result without judging again. Only 0 and 4 lead on; a result that
// meant a full download does nothing here.
void LauncherMgr::onSkipSelfUpdateSlot()
{
    if (m_judgeResult == 0) {
        enter(StateId::Patch);
    } else if (m_judgeResult == 4) {
        enter(StateId::ExtendDownload);
        onEnterExtendDownloadSlot();
    }
}

void LauncherMgr::onEnterExtendDownloadSlot()
{
    // From now on for the rest of the run the title's patch texts are the extend download's.
    m_extendRouting = true;
    if (const auto title = model())
        emit title->sigProgressDescUpdate(QStringLiteral("正在检测更新，请稍等..."));
}

// Applies the limit where the download runs: in the launcher's own workers for Download, in the
// title for Patch and ExtendDownload. The speed argument serves only the report, which is why
// recheckSpeedLimit can pass 0.
void LauncherMgr::onSpeedLimitChangeSlot(int speed)
{
    if (!m_currentState) {
        SPDLOG_INFO("onSpeedLimitChangeSlot no curState, may not login or something wrong");
        return;
    }
    switch (currentStateId()) {
    case StateId::Download:
        m_currentState->applySpeedLimit();
        report(QStringLiteral("LAUNCHER_DOWNLOAD"),
               QStringLiteral("WorkerDownload LimitSpeed:%1").arg(speed));
        break;
    case StateId::Patch:
    case StateId::ExtendDownload:
        sendSpeedLimitToGame();
        break;
    default:
        break;
    }
}

void LauncherMgr::onStartDlVerifySlot()
{
    enter(LauncherConfig::instanceOf(m_edition)->isSyncInstall() ? StateId::InstallSync
                                                                  : StateId::DLVerify);
}

// Starts or resumes. A title-driven download is told to go on, a running Download is left alone,
// and any other state begins again at DLPrepare.
void LauncherMgr::onStartDownloadSlot()
{
    switch (currentStateId()) {
    case StateId::ExtendDownload:
        sendGameCommand(11);
        break;
    case StateId::Download:
        break;
    default:
        enter(StateId::DLPrepare);
        break;
    }
}

void LauncherMgr::continueDownload()
{
    onStartDownloadSlot();
}

void LauncherMgr::onPauseDownloadSlot()
{
    if (startedOnce("pause"))
        pauseBranch();
}

// The downgrade case only tells the title, goes to Idle and returns, keeping the files and the
// install path. A normal cancel also forgets the install path and deletes the download, either now
// or once the workers have quit.
void LauncherMgr::onCancelDownloadSlot(bool isOnDowngradeMode)
{
    const auto title = model();
    if (isOnDowngradeMode) {
        if (title)
            emit title->sigPatchComplete();
        sendGameCommand(14);
        enter(StateId::Idle);
        if (title)
            title->setPatchFromGame(false);
        return;
    }
    if (title)
        emit title->sigCancelDownloadAck();
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    if (currentStateId() != StateId::Idle || config->isInstalled() || m_installSyncState) {
        if (currentStateId() == StateId::Download) {
            // The workers may still be writing, so the files can't be deleted yet. The flag makes
            // the slot that hears of their end do it, while the enter(Idle) below already leaves
            // the state.
            m_cancelRequested = true;
            m_currentState->stopWorkers();
        }
    } else {
        config->deleteDownload(false);
    }
    Installed<LauncherHost>::current()->clearInstallPath(gameId());
    if (m_installSyncState && !m_installSyncState->hasLeft())
        m_installSyncState->leave();
    enter(StateId::Idle);
    // Replaces a pause's 6, so later texts from the title aren't taken for those of a paused
    // download.
    downloadAction = 10;
}

// Stops what is running but, unlike a cancel, keeps the downloaded files and the install path, so
// the download can be taken up again later.
void LauncherMgr::onLogoutCancelDownloadSlot()
{
    if (!m_currentState)
        return;
    if (const auto title = model())
        emit title->sigCancelDownloadAck();
    if (currentStateId() == StateId::Download)
        m_currentState->stopWorkers();
    else if (currentStateId() == StateId::ExtendDownload)
        LauncherConfig::instanceOf(m_edition)->stopGameProcess();
    enter(StateId::Idle);
}

void LauncherMgr::onSearchGamePatchSlot()
{
    // Going through Idle forces a fresh Patch state, since enter() refuses the id that is already
    // current.
    if (currentStateId() == StateId::Patch)
        enter(StateId::Idle);
    enter(StateId::Patch);
}

void LauncherMgr::onExtendDownloadFromGameSlot(const QString &msg)
{
    LauncherConfig::instanceOf(m_edition)->setForcePatch(false);
    onExtendDownloadMsgSlot(msg);
}

void LauncherMgr::onExtendDownloadMsgSlot(const QString &msg)
{
    parseTitlePayload(Parser::ExtendDownload, msg);
}

void LauncherMgr::onPatchDownloadMsgSlot(const QString &msg)
{
    parseTitlePayload(Parser::PatchDownload, msg);
}

void LauncherMgr::onPatchSlot(const QString &msg)
{
    parseTitlePayload(Parser::Patch, msg);
}

// Reads one text from the title: fields split by '|', the first being the code. In
// "2|50|300&1000|2048|x" the code is 2, the third field holds bytes done and total, and the fourth
// the speed. The parser value says which flow the text belongs to, and the same code can act
// differently in each.
void LauncherMgr::parseTitlePayload(Parser parser, const QString &payload)
{
    const auto title = model();
    if (!title)
        return;
    if (parser == Parser::Patch) {
        // Sign of life for onCheckTimeOutSlot; it is set for each Patch text, whatever its code.
        m_patchAlive = true;
    } else if (downloadAction == 6) {
        // After a pause the title may still send texts. They aren't parsed, and the text prepared
        // by the last progress message is shown instead.
        emit title->sigProgressDescUpdate(m_pausedText);
        emit title->sigSpeedDesc(QString());
        return;
    }
    // split() returns at least one field even for an empty payload, so fields[0] exists. A first
    // field that isn't a number becomes 0, which matches no case below.
    const QStringList fields = payload.split(QLatin1Char('|'));
    const int code = fields[0].toInt();
    const QString detail = fields.size() > 1 ? fields[1] : QString();
    // Progress texts keep coming during a download, so they are kept out of the reports.
    if (code != 2)
        report(QStringLiteral("LAUNCHER_PATCH"), payload);
    if (parser == Parser::Patch) {
        // 0 marks the first text of a patch run; codes 4 and 8 set it back for the next run.
        if (m_lastPatchCode == 0) {
            emit title->sigProgressDescUpdate(QStringLiteral("正在对比文件"));
            emit title->sigSpeedDesc(QString());
        }
        m_lastPatchCode = code;
    }
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    switch (code) {
    case 2: {
        const QString a = detail;
        const QString b = fields.size() > 2 ? fields[2] : QString();
        // The first package is already on disk, so its size is added to the title's count to make
        // the bar cover the whole game.
        const qint64 base = config->getFirstPackageSize();
        const int ampersand = b.indexOf(QLatin1Char('&'));
        qint64 packageDone = 0;
        qint64 packageSize = 0;
        if (ampersand < 0) {
            // Without '&' the third field is finished text for display. For the two patch parsers
            // a ':' in it means there is a value for the bar as well; otherwise only the
            // description changes.
            if (parser == Parser::Patch) {
                if (b.contains(QLatin1Char(':')))
                    emit title->sigProgressUpdate(a.toFloat(), b, -1);
                else
                    emit title->sigProgressDescUpdate(b);
            } else if (parser == Parser::PatchDownload) {
                if (b.contains(QLatin1Char(':'))
                    && (config->isJustDetectUpdate() || config->isExtendDownloadDone())) {
                    SPDLOG_INFO("patch 1 toFloat {}", a.toStdString());
                    emit title->sigProgressUpdate(a.toFloat(), b, 0);
                } else {
                    emit title->sigProgressDescUpdate(b);
                }
            } else {
                // The title's percentage continues after the first package: with a first share of
                // 0.4 and 10 from the title, the bar stands at 50.
                emit title->sigProgressUpdate(
                    a.toFloat() + config->getFirstPackageProgress() * 100, b, 0);
            }
        } else if (parser == Parser::Patch) {
            const qint64 done = b.left(ampersand).toLongLong();
            const qint64 size = b.mid(ampersand + 1).toLongLong();
            const QString text
                = QStringLiteral("正在下载扩展包<span style='color:#BD8B28;'>%1</span>/%2")
                      .arg(sizeText(done), sizeText(size));
            // With 300 of 600 bytes done and a first package of 400, the bar shows (300 + 400) /
            // (600 + 400) * 100 = 70. An empty total shows 0 instead of dividing by zero.
            emit title->sigProgressUpdate(
                size + base > 0 ? float(done + base) / float(size + base) * 100 : 0, text, -1);
        } else {
            const qint64 done = b.left(ampersand).toLongLong();
            // The title counts both extension parts in one number. With a first part of 200, a
            // second of 300 and 350 done, the first is complete and the second stands at 150 of
            // 300, or 50 percent. With a first package of 500 and a total of 1000, the whole bar
            // shows 85.
            const bool extension = config->isExtendMustDownloadDone();
            packageDone = extension ? done - config->getMustExtSize() : done;
            packageSize = extension ? config->getOtherExtSize() : config->getMustExtSize();
            const QString running
                = extension ? QStringLiteral("正在下载扩展包<span style='color:#BD8B28;'>%1</span>/%2")
                            : QStringLiteral("正在下载闯荡包<span style='color:#BD8B28;'>%1</span>/%2");
            const QString paused
                = extension
                      ? QStringLiteral("已暂停下载扩展包：<span style='color:#BD8B28;'>%1</span>/%2")
                      : QStringLiteral("已暂停下载闯荡包：<span style='color:#BD8B28;'>%1</span>/%2");
            // Built along with the running text so that a later pause can show the same numbers
            // without asking the title.
            m_pausedText = paused.arg(sizeText(packageDone), sizeText(packageSize));
            const qint64 total = config->getTotalSize();
            emit title->sigProgressUpdate(
                total > 0 ? float(done + base) / float(total) * 100 : 0,
                running.arg(sizeText(packageDone), sizeText(packageSize)),
                packageSize > 0 ? float(packageDone) / float(packageSize) * 100 : 0);
        }
        // The speed, after the progress.
        if (parser == Parser::Patch) {
            // In the patch flow speed and time come ready for display and are passed on as
            // "speed|time". A speed of -1, or fewer than five fields, leaves the shown text as it
            // is; the other flows clear it on -1.
            if (fields.size() >= 5 && fields[3] != QLatin1String("-1")) {
                SPDLOG_INFO("patch 3 {}", fields[3].toStdString());
                emit title->sigSpeedUpdate(QStringLiteral("%1|%2").arg(fields[3], fields[4]));
            }
            break;
        }
        if (fields.size() > 3 && fields[3] == QLatin1String("-1")) {
            emit title->sigSpeedDesc(QString());
            break;
        }
        if (fields.size() <= 4)
            break;
        if (ampersand < 0) {
            SPDLOG_INFO("patch 1 else {}", fields[3].toStdString());
            emit title->sigSpeedUpdate(QStringLiteral("%1|%2").arg(fields[3], fields[4]));
            break;
        }
        // Here the speed is a number in bytes per second, kept for recheckSpeedLimit. The time
        // left concerns the current part: 150 bytes to go at 50 per second give 3 seconds. The
        // test for more than 0 also protects that division.
        m_currentSpeed = fields[3].toLongLong();
        if (m_currentSpeed > 0) {
            SPDLOG_INFO("patch 1 {}", m_currentSpeed);
            emit title->sigSpeedUpdate(
                QStringLiteral("%1/s|%2")
                    .arg(formatSize(quint64(m_currentSpeed), true),
                         formatRemainingTime((packageSize - packageDone) / m_currentSpeed)));
        }
        break;
    }
    case 4:
        if (parser == Parser::Patch)
            m_lastPatchCode = 0;
        emit title->sigFailMsg(parser == Parser::ExtendDownload ? 5 : 8, detail);
        break;
    case 7:
        emit title->sigFailMsg(parser == Parser::ExtendDownload ? 6 : 9, detail);
        break;
    case 8:
        // The patch flow ends through onPatchCompleteSlot, which forgets the window. The download
        // flows end through their own slot and then have the service's drop file written.
        if (parser == Parser::Patch) {
            m_lastPatchCode = 0;
            onPatchCompleteSlot();
            title->setPatchFromGame(false);
        } else {
            onExtendDownloadCompleteSlot();
            Installed<LauncherHost>::current()->createInstallFileForServer(gameId());
        }
        break;
    case 11:
        if (parser == Parser::Patch) {
            emit title->sigExtendDownloadStart();
            break;
        }
        // The old speed says nothing about the download now starting. With 0 the recheck sends the
        // limit again until a measured speed lies within it, ten times at most.
        m_currentSpeed = 0;
        recheckSpeedLimit(10);
        if (parser == Parser::PatchDownload) {
            emit title->sigExtendDownloadStart();
            title->createDesktopShortcut();
            break;
        }
        // An update check or a pending button press hands control back to the button. Otherwise
        // the download is reported as complete and the game is asked to start at once.
        if (config->isJustDetectUpdate() || m_buttonPending) {
            emit title->sigButtonState(2);
            emit title->sigExtendDownloadStart();
        } else {
            emit title->sigExtendDownloadComplete();
            requestStartGame();
        }
        title->createDesktopShortcut();
        writeLauncherPathToGameConfig();
        break;
    case 12:
        if (parser != Parser::Patch)
            emit title->sigChuangdangDownloadComplete();
        break;
    default:
        break;
    }
}

// A watchdog over two calls: each Patch text sets the flag and each check clears it, so a time-out
// is reported only when no text came between two checks. It only signals; the state stays as it
// is.
void LauncherMgr::onCheckTimeOutSlot()
{
    if (m_patchAlive) {
        m_patchAlive = false;
        return;
    }
    SPDLOG_ERROR("[Patch] time out");
    if (const auto title = model())
        emit title->sigPatchTimeout();
}

void LauncherMgr::onExtendDownloadCompleteSlot()
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    const auto title = model();
    // The download time is stored only for a run begun with the button, not for an update check.
    if (enterIdleAndFreeButton(title))
        Installed<LauncherHost>::current()->setDownloadTime(gameId(),
                                                            QDateTime::currentSecsSinceEpoch());
    if (config->getAutoStart()) {
        // Cleared before the start is requested, so one automatic start is used once.
        config->setAutoStart(false);
        requestStartGame();
    }
    config->stopGameProcess();
    if (title)
        emit title->sigExtendDownloadComplete();
}

void LauncherMgr::onFailureHandle(bool cancel, int code)
{
    m_errorHandler.handle(cancel, code);
}

// Keeps the percentage as a fraction, 45 becoming 0.45, and passes the message to the running
// install if there is one.
void LauncherMgr::onInstall7zProgressSlot(int value, quint32 senderPid)
{
    installProgress = float(value) / 100;
    std::shared_ptr<ExtractorReports> reports;
    {
        QMutexLocker locker(&m_extractorLock);
        // Turning the weak pointer into a shared one keeps the receiver alive through the call.
        // The call itself is made after the lock is released, so the receiver may call
        // setExtractor from inside it.
        reports = m_extractorReports.lock();
    }
    if (reports)
        reports->onExtractorProgress(senderPid, value);
}

void LauncherMgr::onInstall7zStatusSlot(int status, int wparam, quint32 senderPid)
{
    std::shared_ptr<ExtractorReports> reports;
    {
        QMutexLocker locker(&m_extractorLock);
        reports = m_extractorReports.lock();
    }
    // The sender's pid is passed along so that the receiver can tell its own extractor from
    // another; without a receiver the status is only logged.
    if (reports)
        reports->onExtractorStatus(senderPid, status, wparam);
    else
        SPDLOG_WARN("[k204] extractor status {} ({}) of pid {} with no install running", status,
                    wparam, senderPid);
}

void LauncherMgr::onQueryDownloadSpeedLimited()
{
    bool limited;
    int value;
    {
        QMutexLocker locker(&m_speedLock);
        limited = isLimitDownloadSpeed();
        value = getLimitDownloadSpeedValue();
    }
    SPDLOG_INFO("[k204] onQueryDownloadSpeedLimited {}", limited);
    if (const auto title = model())
        emit title->sigDownloadSpeedLimitChanged(limited, value);
}

void LauncherMgr::onLimitDownloadSpeed(bool isLimited, int speed)
{
    SPDLOG_INFO("[k204] onLimitDownloadSpeed {}", speed);
    // Applied before the model is told. During Patch and ExtendDownload the title is sent the
    // limit read by sendSpeedLimitToGame, not this argument, so the new limit must already be in
    // force when the signal arrives.
    onSpeedLimitChangeSlot(speed);
    SPDLOG_INFO("[k204] sigDownloadSpeedLimitChanged {}", speed);
    if (const auto title = model())
        emit title->sigDownloadSpeedLimitChanged(isLimited, speed);
}
