/*
 * Turns signals of the shared models into delegate calls, dialogs and requests for one edition's
 * page. Pipeline events of the edition's K204Model show or hide the progress strip and the switch
 * button, failures become reports plus dialogs, and a sign-in may lead to an ownership check that
 * claims the game or offers the purchase. Switching to the new version spans two events: accepting
 * the dialog sets a pending flag and starts an uninstall, and the uninstalled signal then uses the
 * flag. init() must run once the object is held by a shared pointer.
 */
#include "T8GameWidgetViewModel.h"

#include "dialog/T8TipDialogs.h"

#include "BehaviorModel.h"
#include "GameDiscussionModel.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "KivToast.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PurchaseDialog.h"
#include "RepositoryModel.h"
#include "StateClock.h"
#include "T8GeneralDialog.h"
#include "T8Models.h"
#include "UserSessionModel.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <map>

using t8::kWholeGame;
using t8::model;

namespace {

// The switch-to-new-version button is driven by game status, loading and uninstalling for this
// game only.
constexpr int kMainGameId = 28;

// Texts of one failure dialog. A null content means that the text is fetched from LauncherMgr when
// the dialog is raised; an empty cancel text is passed on as an empty string.
struct FailureTexts
{
    const char *title;
    const char *content;
    const char *cancel;
    const char *confirm;
};

// Used for logging only. Null marks an unknown status, which the caller then logs by its number.
const char *buttonStateName(int status)
{
    switch (status) {
    case 0:
        return "ButtonStateDownload";
    case 1:
        return "ButtonStateUpdate";
    case 2:
        return "ButtonStateStart";
    case 3:
        return "ButtonStateStartDisable";
    case 4:
        return "ButtonStateHide";
    default:
        return nullptr;
    }
}

} // namespace

// Stores the pointer without calling it, because the page is still under construction at this
// point. The delegate has to outlive this object.
T8GameWidgetViewModel::T8GameWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

T8GameWidgetViewModel::~T8GameWidgetViewModel() = default;

// The dialog most recently created by checkOwnership().
PurchaseDialog *T8GameWidgetViewModel::purchaseDialog() const
{
    return m_purchase;
}

// Kept apart from the constructor because setupConnections() calls weak_from_this(), which gives
// an empty pointer until a shared pointer owns the object.
void T8GameWidgetViewModel::init(int edition, int gameId)
{
    m_edition = edition;
    m_gameId = gameId;
    LauncherMgr::instanceOf(m_edition);
    setupConnections();
    const auto games = model<MyGamesModel>();
    // Announces the rolled-up state again for a page created while the banner is already rolled
    // up. The comparison with the last game keeps pages of other games from repeating the signal.
    if (games->getHideMoreGames() && games->isRolledUp()
        && model<RepositoryModel>()->lastGameId() == m_gameId)
        emit games->sigRolledUp(true);
}

// Asks the default configuration, not the one of this edition: the new version is offered while
// that installation exists and has no cloud file system.
bool T8GameWidgetViewModel::offersNewVersion()
{
    const LauncherConfig *main = LauncherConfig::instance();
    return main->isInstalled() && !main->hasCloudFileSys();
}

// Signals of the title model belong to this edition already, whereas those of the games, misc, IPC
// and session models reach every page, so handlers that concern one game must compare the id. With
// this object as the context, the connections end when it is destroyed.
void T8GameWidgetViewModel::setupConnections()
{
    // The local shared pointer keeps the model alive while the raw pointer is used for connecting.
    const auto k204 = K204Model::modelForEdition(m_edition);
    K204Model *title = k204.get();
    MyGamesModel *games = model<MyGamesModel>().get();
    MiscModel *misc = model<MiscModel>().get();
    UserSessionModel *session = model<UserSessionModel>().get();

    connect(games, &MyGamesModel::sigUninstalled, this, &T8GameWidgetViewModel::onUninstalled);
    connect(title, &K204Model::sigButtonState, this, &T8GameWidgetViewModel::onGameStatus);
    connect(misc, &MiscModel::sigBeforeExit, this, &T8GameWidgetViewModel::onCancel);
    connect(misc, &MiscModel::sigBeforeRestart, this, &T8GameWidgetViewModel::onCancel);
    connect(session, &UserSessionModel::sigUserDidLogout, this,
            &T8GameWidgetViewModel::onUserLogout);
    connect(title, &K204Model::sigPatchComplete, this, &T8GameWidgetViewModel::onPatchComplete);
    connect(title, &K204Model::sigExtendDownloadComplete, this,
            &T8GameWidgetViewModel::onExtendDownloadComplete);
    connect(title, &K204Model::sigFailCode, this, &T8GameWidgetViewModel::onFailCode);
    connect(title, &K204Model::sigGameUpdate, this, &T8GameWidgetViewModel::onGameUpdate);
    connect(title, &K204Model::sigFailMsg, this, &T8GameWidgetViewModel::onFailMsg);
    connect(title, &K204Model::sigRepairResult, this, &T8GameWidgetViewModel::onRepairResult);
    connect(title, &K204Model::sigStartRepair, this, &T8GameWidgetViewModel::onStartRepair);
    // Once the game is loading, the strip has nothing left to show; for the main game the offer to
    // switch goes as well.
    connect(model<IpcModel>().get(), &IpcModel::sigGameLoading, this, [this](int gameId) {
        if ((gameId != 28 && gameId != 46 && gameId != 62 && gameId != 64) || gameId != m_gameId)
            return;
        m_delegate->showProgressBar(false);
        if (gameId == kMainGameId)
            m_delegate->showSwitchToNewButton(false);
    });
    connect(title, &K204Model::sigCancelDownloadAck, this,
            [this] { m_delegate->showProgressBar(false); });
    // The old texts are cleared before the strip appears, and the new description is sent last,
    // since clearing after it would wipe it out.
    connect(title, &K204Model::sigPatchInit, this, [this] {
        m_delegate->resetProgressInfo();
        m_delegate->showProgressBar(true);
        emit K204Model::modelForEdition(m_edition)->sigProgressDescUpdate(
            QStringLiteral("正在检测更新，请稍等..."));
    });
    connect(title, &K204Model::sigExtendDownloadInit, this,
            [this] { m_delegate->showProgressBar(true); });
    connect(title, &K204Model::sigDLPrepareInit, this,
            [this] { m_delegate->showProgressBar(true); });
    // The discussion sections are requested when the user switches to this game, not when the page
    // is built.
    connect(games, &MyGamesModel::sigSwitchGame, this, [this](int gameId) {
        if (gameId == m_gameId)
            model<GameDiscussionModel>()->getDiscussionSections(gameId, {});
    });
    // The signal is overloaded, so the two-bool form has to be picked explicitly; only the first
    // flag, which marks an automatic sign-in, is passed on.
    connect(session, qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
            [this](bool init, bool) { onUserLogin(init); });
    connect(games, &MyGamesModel::sigCheckOwnerShip, this, &T8GameWidgetViewModel::checkOwnership);
    // Three different signals carry the same roll state. Repeats do no harm, because the page
    // ignores a state it already has.
    connect(games, &MyGamesModel::sigRollUpGamesBanner, this, &T8GameWidgetViewModel::onRolling);
    connect(games, &MyGamesModel::sigSwitchGameWidgetStatus, this,
            &T8GameWidgetViewModel::onRolling);
    connect(games, &MyGamesModel::sigSwitchTitleDockStatus, this,
            &T8GameWidgetViewModel::onRolling);
    connect(title, &K204Model::sigConfirmRepair, this, &T8GameWidgetViewModel::onConfirmRepair);
    connect(title, &K204Model::sigT8SwitchVersion, this, [self = weak_from_this()](bool show) {
        SPDLOG_INFO("t8: visiable value: {} for cancel button on slot signal sigT8SwitchVersion ",
                    show);
        if (const auto vm = self.lock())
            vm->m_delegate->showProgressBar(true);
    });
}

// ---- pipeline events ----

void T8GameWidgetViewModel::onGameStatus(int status)
{
    if (m_gameId != kMainGameId)
        return;
    const char *name = buttonStateName(status);
    SPDLOG_INFO("[t8] on game status changed to {}",
                name ? std::string(name)
                     : QStringLiteral("unknown state %1").arg(status).toStdString());
    // Status 2 is the start state. Every other status hides the button: 1 (update) hides it, 2
    // shows it if the new version is on offer.
    m_delegate->showSwitchToNewButton(status == 2 && offersNewVersion());
}

// Neither the code nor the text is used: after a repair ends, the offer is simply evaluated again.
// Editions 1 to 3 have no such offer.
void T8GameWidgetViewModel::onRepairResult(int /*code*/, const QString & /*content*/)
{
    if (m_edition >= 1 && m_edition <= 3)
        return;
    m_delegate->showSwitchToNewButton(offersNewVersion());
}

// Takes the offer away for the duration of a repair; onRepairResult() brings it back.
void T8GameWidgetViewModel::onStartRepair()
{
    if (m_edition >= 1 && m_edition <= 3)
        return;
    m_delegate->showSwitchToNewButton(false);
}

// Also hides the account tip, so nothing hangs over the buttons while an update begins.
void T8GameWidgetViewModel::onGameUpdate()
{
    m_delegate->hideTipsAndSwitchButton();
}

void T8GameWidgetViewModel::onPatchComplete()
{
    m_delegate->showProgressBar(false);
}

void T8GameWidgetViewModel::onExtendDownloadComplete()
{
    m_delegate->showProgressBar(false);
}

void T8GameWidgetViewModel::onCancel()
{
    // The client exits or restarts: the edition's title client ends first.
    LauncherMgr::instanceOf(m_edition)->killGameAndWait();
}

// Second half of the switch to the new version. After an accepted switch the flag is set, so the
// end of the uninstall triggers a simulated click on the start button; after an ordinary uninstall
// the flag is false and only the widgets are reset.
void T8GameWidgetViewModel::onUninstalled(int gameId, int /*gameContentId*/)
{
    // Another game's uninstall leaves this page's strip and its pending switch alone.
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("[t8] on slot uninstall {}", gameId);
    m_delegate->showSwitchToNewButton(false);
    const auto title = K204Model::modelForEdition(m_edition);
    if (m_gameId == kMainGameId && title->isSwitchVersionPending())
        emit model<MyGamesModel>()->simClickGameStartBtn(gameId);
    // Cleared after the simulated click, so that slots called directly by that signal still see
    // the switch as pending. Clearing it in all cases keeps a later uninstall from starting a
    // download.
    title->setSwitchVersionPending(false);
    m_delegate->showProgressBar(false);
}

void T8GameWidgetViewModel::onRolling(bool isUp)
{
    m_delegate->rolling(isUp);
}

// ---- switch to the new version ----

void T8GameWidgetViewModel::onSwitchToNewButtonClicked()
{
    // The dialog is created and connected once and then reused. Connecting on each click would run
    // the accept handler several times.
    if (!m_downloadTips) {
        m_downloadTips = new T8DownloadTipsDialog(getMainWindow());
        connect(m_downloadTips, &QDialog::accepted, this, [self = weak_from_this()] {
            SPDLOG_INFO("[t8] accepted to download tarnfell version 2");
            const auto vm = self.lock();
            if (!vm)
                return;
            // Must be set before the uninstall starts, because onUninstalled() reads it when the
            // uninstall is reported.
            K204Model::modelForEdition(vm->m_edition)->setSwitchVersionPending(true);
            KivLoadingDialog loading(getMainWindow());
            loading.startUninstall(vm->m_gameId, kWholeGame);
            // exec() runs its own event loop, in which the page could be closed; the local shared
            // pointer keeps the view model alive until it returns.
            loading.exec();
        });
        connect(m_downloadTips, &QDialog::rejected, this,
                [] { SPDLOG_INFO("[t8] rejected to download tarnfell version 2"); });
    }
    m_downloadTips->showDialog();
}

// ---- failures ----

void T8GameWidgetViewModel::reportFailure(int code, const std::string &reason)
{
    // Only the game id, code and reason vary. Callers report before they raise the dialog, so a
    // failure counts even when its dialog is already open.
    model<BehaviorModel>()->installGameResult(m_gameId, 3, false, -1, false, code, reason, 0,
                                              nlohmann::json(), "");
}

// Allows one open dialog per code. While code 2 is in the set, a second code 2 is dropped, but a
// code 4 still gets its own dialog.
void T8GameWidgetViewModel::raiseFailure(int code, const QString &title, const QString &content,
                                         const QString &cancel, const QString &confirm,
                                         bool windowModal)
{
    // A reference to a set shared by all callers, so the limit holds across editions, not per
    // page.
    QSet<int> &open = T8GeneralDialog::openFailureTypes();
    if (open.contains(code))
        return;
    auto *dialog = new T8GeneralDialog(m_edition, title, content, cancel, confirm, getMainWindow());
    // Entered before the dialog is shown, so the same failure arriving while it is being shown
    // finds the code taken.
    open.insert(code);
    // Lets code that has only the dialog tell which failure it stands for.
    dialog->setProperty("type", code);
    // open() blocks input to the parent window and returns at once; texts from onFailMsg() take
    // this path.
    if (windowModal)
        dialog->open();
    else
        dialog->showDialog();
}

void T8GameWidgetViewModel::onFailCode(int code)
{
    reportFailure(code, {});
    // Built on the first failure and kept. The cancel column does not always mean leaving: for
    // code 4 its button reads retry and the confirm button reads repair.
    static const std::map<int, FailureTexts> kTexts = {
        {0, {"提示", "游戏修复完成!是否开始更新？", "退出", "确定"}},
        {1, {"错误", "游戏修复失败，请重试", "", "确定"}},
        {2, {"错误", "获取版本信息异常，请检查网络", "", "确定"}},
        {3, {"错误", nullptr, "退出", "重试"}},
        {4, {"消息提示", "资源下载时出现错误，请少侠尝试重新下载。", "重试", "修复"}},
        {10, {"提示", "游戏正在运行中\n少侠是否关闭游戏开始更新？", "取消", "确定"}},
        {11, {"错误", "更新程序异常退出，是否开始修复？", "", "确定"}},
    };
    QString title, content, cancel, confirm;
    if (const auto texts = kTexts.find(code); texts != kTexts.end()) {
        title = QString::fromUtf8(texts->second.title);
        // Code 3 shows the pipeline's own text of its download failure (entry 23).
        content = texts->second.content ? QString::fromUtf8(texts->second.content)
                                        : LauncherMgr::errorText(23);
        cancel = QString::fromUtf8(texts->second.cancel);
        confirm = QString::fromUtf8(texts->second.confirm);
    }
    raiseFailure(code, title, content, cancel, confirm, false);
}

// The text comes with the signal instead of the table. Codes 13 and 14 add a quit button; a code
// such as 12 has the confirm button alone.
void T8GameWidgetViewModel::onFailMsg(int code, const QString &content)
{
    reportFailure(code, content.toStdString());
    const bool canQuit = code == 13 || code == 14;
    raiseFailure(code, QStringLiteral("错误"), content,
                 canQuit ? QStringLiteral("退出") : QString(), QStringLiteral("确定"), true);
}

void T8GameWidgetViewModel::onConfirmRepair()
{
    SPDLOG_INFO("[t8] show T8GeneralDialog to ask whether to repair");
    auto *dialog
        = new T8GeneralDialog(m_edition, QStringLiteral("消息提示"),
                              QStringLiteral("修复客户端将会重新下载创角资源包，是否确认修复？"),
                              QStringLiteral("取消"), QStringLiteral("修复"), getMainWindow());
    // finished covers accepting, rejecting and closing, so each way out reaches the handler.
    connect(dialog, &QDialog::finished, this, &T8GameWidgetViewModel::onConfirmRepairAck);
    // -1 is none of the codes listed in onFailCode(), so this question cannot be mistaken for one
    // of those failures.
    dialog->setProperty("type", -1);
    dialog->showDialog();
}

// Declining leads to the code 4 dialog, where the player can choose between retry and repair; it
// also reports that failure. Accepting takes the repair path directly.
void T8GameWidgetViewModel::onConfirmRepairAck(int result)
{
    if (result == QDialog::Accepted)
        emit K204Model::modelForEdition(m_edition)->sigFailureHandle(false, 4);
    else
        onFailCode(4);
}

// ---- sign-in, sign-out and ownership ----

void T8GameWidgetViewModel::onUserLogin(bool isAuto)
{
    // An automatic sign-in starts no claim and no purchase dialog; only one made by the user goes
    // on.
    if (isAuto)
        return;
    const auto games = model<MyGamesModel>();
    // Before the channel is released, the sign-in continues only if the game is installed and its
    // state is 0 or 11. Installed with state 11 passes; state 5, or no installation, resets the
    // pending entry and stops.
    if (!model<RepositoryModel>()->isChannelReleased()) {
        const int state = LauncherMgr::instanceOf(m_edition)->currentStateId();
        if (!LauncherConfig::instanceOf(m_edition)->isInstalled() || (state != 0 && state != 11)) {
            games->setPendingLoginGame(true, 0);
            return;
        }
    }
    // Asked before the pending entry is overwritten below, since the answer depends on it.
    if (games->isNotPendingLoginGame(m_gameId))
        return;
    games->setPendingLoginGame(true, 0);
    checkOwnership();
}

// Cancels the running download, but only once the channel is released; before that a sign-out
// leaves it alone.
void T8GameWidgetViewModel::onUserLogout()
{
    if (!model<RepositoryModel>()->isChannelReleased())
        return;
    SPDLOG_INFO("[t8] on user logout");
    emit K204Model::modelForEdition(m_edition)->sigLogoutCancelDownload();
}

// The reply picks the first case that fits: owned or already on trial releases the channel, free
// claims the goods, outside the trial period opens the purchase dialog, and within it claims the
// trial. The order matters, as an owned game must never reach a claim or the purchase dialog.
void T8GameWidgetViewModel::checkOwnership()
{
    model<MyGamesModel>()->checkGameOwnership(
        m_gameId, [self = weak_from_this()](ModelResult result, GameOwnershipData ownership) {
            const auto vm = self.lock();
            // The reply may arrive after the page is closed, hence the weak pointer. A failed
            // request ends here without a message.
            if (!vm || !result.ok || result.code != 200)
                return;
            if (ownership.is_owned || ownership.has_free_trial) {
                vm->releaseChannelIfNeeded();
                return;
            }
            const int goods = ownership.app_content_goods_id;
            if (ownership.is_free) {
                vm->claimGoods(goods, false);
                return;
            }
            const qint64 now = fsm::StateClock::nowSeconds();
            // The begin belongs to the trial, the end does not. With begin 100 and end 200, times
            // 100 and 199 claim the trial, 99 and 200 open the purchase dialog.
            if (now < ownership.free_trial.begin_time || now >= ownership.free_trial.end_time) {
                vm->m_purchase = new PurchaseDialog(getMainWindow(), 1);
                vm->m_purchase->showIfHidden();
                return;
            }
            vm->claimGoods(goods, true);
        });
}

void T8GameWidgetViewModel::claimGoods(int goodsId, bool trial)
{
    // Both claims answer 200 or 4002 when the game is the player's; the free goods' refusals are
    // 5001 and 5002, the trial's 5003 and 5004, each shown with its message.
    const int refused = trial ? 5003 : 5001;
    // The second parameter is generic and unused, so one handler fits both requests even if their
    // data types differ. Other codes are passed over silently.
    auto answered = [self = weak_from_this(), refused](ModelResult result, auto) {
        const auto vm = self.lock();
        if (!vm || !result.ok)
            return;
        // An already owned game counts as success, so repeating a claim does no harm.
        if (result.code == 200 || result.code == 4002)
            vm->releaseChannelIfNeeded();
        else if (result.code == refused || result.code == refused + 1)
            KivToast::instance()->showToast(1, QString::fromStdString(result.msg));
    };
    const auto games = model<MyGamesModel>();
    if (trial)
        games->getTrialGameGoods(goodsId, answered);
    else
        games->getFreeGameGoods(goodsId, answered);
}

// Shared end of the ownership check and both claims. The test makes a second call harmless once
// the channel is released.
void T8GameWidgetViewModel::releaseChannelIfNeeded()
{
    if (!model<RepositoryModel>()->isChannelReleased())
        model<MyGamesModel>()->releaseChannel();
}
