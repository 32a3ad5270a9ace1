/*
 * Carries a game page from ownership to start. checkOwnerShip sends the query, onOwnership picks
 * an outcome (run, claim free goods, claim the trial, open the purchase dialog), and a successful
 * claim joins the owned path in runOwned. onUserLogin leads into the same check after clearing the
 * waiting mark. The locate flow is separate: onRepositeGame starts a search in the pool, the
 * model's signals bring its result back, and m_searchCancelled decides whether that result still
 * counts.
 */
#include "GamePageRoutines.h"

#include "StateClock.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "GameRepositionModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PageModels.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "FolderPicker.h"
#include "KivMainViewManager.h"
#include "KivToast.h"
#include "LocateGameDialogs.h"
#include "Runner.h"

#include <QDir>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <limits>

namespace {

// The kind of the client toast that shows a goods refusal.
constexpr int kRefusalToastKind = 1;
// Goods codes: claimed, already owned.
constexpr int kGoodsClaimed = 200;
constexpr int kGoodsAlreadyOwned = 4002;

bool hasVersion(int gameId)
{
    return !repository()->versionCode(gameId).isEmpty();
}

} // namespace

GamePageRoutines::GamePageRoutines(Delegate *delegate, Rules rules)
    : m_delegate(delegate)
    , m_rules(rules)
{}

GamePageRoutines::~GamePageRoutines() = default;

// Call this once per object: each call adds the connections again, and a handler would then run
// twice per signal.
void GamePageRoutines::setGameId(int gameId)
{
    m_gameId = gameId;
    connect(ModelProvider::getModel<UserSessionModel>().get(),
            QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
            [this](bool, bool) { onUserLogin(); });
    connect(myGames().get(), &MyGamesModel::sigCheckOwnerShip, this,
            &GamePageRoutines::checkOwnerShip);
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    connect(reposition.get(), &GameRepositionModel::sigFindFileNameFinish, this,
            &GamePageRoutines::onFindFileNameFinish);
    connect(reposition.get(), &GameRepositionModel::sigRepositionFinish, this,
            &GamePageRoutines::onRepositionFinish);
}

// strtol stops at the first character that is not a digit, so "43abc" gives 43, while "abc" and
// "-5" end at 0.
int GamePageRoutines::channelGameId()
{
    const std::string text = repository()->channelGameId();
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : 0;
}

void GamePageRoutines::checkOwnerShip()
{
    SPDLOG_INFO("checkOwnerShip");
    // The reply may come after the page is gone, so it holds a weak reference and locks it for the
    // length of the call.
    std::weak_ptr<GamePageRoutines> weak = weak_from_this();
    myGames()->checkGameOwnership(m_gameId, [weak](ModelResult result, GameOwnershipData ownership) {
        if (const auto self = weak.lock())
            self->onOwnership(result, ownership);
    });
}

void GamePageRoutines::onOwnership(const ModelResult &result, const GameOwnershipData &ownership)
{
    if (!result.ok || result.code != 200)
        return;
    if (ownership.is_owned || ownership.has_free_trial) {
        runOwned();
        return;
    }
    std::weak_ptr<GamePageRoutines> weak = weak_from_this();
    if (ownership.is_free) {
        // 5001 and 5002 are the refusals of a free claim whose message is shown; the trial claim
        // below uses 5003 and 5004.
        myGames()->getFreeGameGoods(ownership.app_content_goods_id,
                                  [weak](ModelResult goods, GameGoodsFreeGainData) {
                                      if (const auto self = weak.lock())
                                          self->onGoods(goods, 5001, 5002);
                                  });
        return;
    }
    const qint64 now = fsm::StateClock::nowSeconds();
    // The window includes its begin and excludes its end: with 100 to 200, second 199 still claims
    // the trial and second 200 opens the dialog.
    if (now < ownership.free_trial.begin_time || now >= ownership.free_trial.end_time) {
        m_purchaseDialog = new PurchaseDialog(getMainWindow(), 1);
        m_purchaseDialog->showIfHidden();
        return;
    }
    myGames()->getTrialGameGoods(ownership.app_content_goods_id,
                               [weak](ModelResult goods, GameGoodsFreeGainData) {
                                   if (const auto self = weak.lock())
                                       self->onGoods(goods, 5003, 5004);
                               });
}

// Claimed and already owned both lead to the start, so claiming twice still starts the game. A
// code that is neither of these nor one of the two refusals passed in is dropped without a
// message.
void GamePageRoutines::onGoods(const ModelResult &result, int refusedCode, int otherRefusedCode)
{
    if (!result.ok)
        return;
    if (result.code == kGoodsClaimed || result.code == kGoodsAlreadyOwned)
        runOwned();
    else if (result.code == refusedCode || result.code == otherRefusedCode)
        KivToast::instance()->showToast(kRefusalToastKind, QString::fromStdString(result.msg));
}

void GamePageRoutines::runOwned()
{
    if (m_rules.ownedStartsTouristGame)
        startTouristGame();
    else
        ownGame();
}

void GamePageRoutines::ownGame()
{
    // Releasing the channel ends this call: no game is started in the same step, unlike
    // startTouristGame, which releases and then goes on to emit the start.
    if (!repository()->isChannelReleased()) {
        SPDLOG_INFO("getMyGamesModel()->releaseChannel()");
        myGames()->releaseChannel();
        return;
    }
    const int channel = channelGameId();
    if (!isV63Game(channel)) {
        if (hasVersion(channel))
            startGame(channel);
        return;
    }
    const bool first = hasVersion(channel);
    const bool second = hasVersion(81);
    // With both editions installed the stored current volume decides; with one installed that one
    // starts, whatever the stored volume is. With neither, nothing starts.
    if (first && second) {
        const int volume = repository()->v63CurrentVolume();
        if (isV63Game(volume))
            startGame(volume);
    } else if (first) {
        startGame(channel);
    } else if (second) {
        startGame(81);
    }
}

void GamePageRoutines::startTouristGame()
{
    if (!repository()->isChannelReleased())
        myGames()->releaseChannel();
    emit myGames()->sigStartTouristGame(channelGameId());
}

void GamePageRoutines::startGame(int gameId)
{
    SPDLOG_INFO("sigStartTouristGame {}", gameId);
    emit myGames()->sigStartTouristGame(gameId);
}

void GamePageRoutines::onUserLogin()
{
    const auto repo = repository();
    const auto library = myGames();
    repo->setChannelTips();
    m_delegate->showDownloadingTip(false);
    if (!repo->isChannelReleased()) {
        const bool downloading = ModelProvider::getModel<GameRegularModel>()->isDownloading(m_gameId);
        // A download under way or a missing install means there is nothing to start yet, so the
        // waiting mark is cleared and no ownership check follows.
        if (downloading || !hasVersion(m_gameId)) {
            library->setPendingLoginGame(true, 0);
            return;
        }
    }
    if (library->isNotPendingLoginGame(m_gameId))
        return;
    // This return comes before the mark is cleared, so a game with a limited button goes on
    // waiting for sign-in.
    if (m_rules.loginFetchesChannelDetail && library->isMainButtonLimited(m_gameId))
        return;
    // Cleared before the check, so that a second sign-in signal finds nothing waiting and does not
    // repeat it.
    library->setPendingLoginGame(true, 0);
    if (m_rules.loginFetchesChannelDetail) {
        if (const int channel = channelGameId())
            emit library->sigFetchGameDetail(channel);
    }
    checkOwnerShip();
}

void GamePageRoutines::onRepositeGame()
{
    ModelProvider::getModel<BehaviorModel>()->locateClick();
    const QString folder = pickFolder(getMainWindow(), QDir::homePath());
    if (folder.isEmpty()) {
        SPDLOG_INFO("[rp] select path: {}", folder.toStdString());
        return;
    }
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    auto *finding = new FindingGameDialog(getMainWindow());
    // Reset before the dialog can be closed; a cancel left from an earlier search would drop this
    // one's result.
    m_searchCancelled = false;
    // The search clears the model's cancel mark when it starts: one that comes before that is
    // kept here too.
    connect(finding, &QDialog::rejected, this, [this, reposition] {
        m_searchCancelled = true;
        reposition->onCancel();
    });
    finding->open();
    std::weak_ptr<GamePageRoutines> weak = weak_from_this();
    // Copied for the worker, so that it does not read members of an object living on another
    // thread.
    const int gameId = m_gameId;
    Runner::runInThreadPool([weak, reposition, gameId, folder] {
        if (!weak.expired())
            reposition->findFileName(gameId, folder);
    });
}

void GamePageRoutines::onFindFileNameFinish(int gameId, int code, const QString &path)
{
    if (gameId != m_gameId)
        return;
    if (m_searchCancelled) {
        SPDLOG_INFO("[rp] search of game {} cancelled, its result dropped", gameId);
        return;
    }
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    std::weak_ptr<GamePageRoutines> weak = weak_from_this();
    if (code != 0 && !path.isEmpty()) {
        behavior->locateSuccess();
        auto *found = new FindGameSuccessDialog(gameId, getMainWindow());
        // exec runs its own event loop, in which this object can be destroyed, so weak is tested
        // afterwards here and in the not-found branch, where onRepositeGame would otherwise run on
        // a dead object.
        if (found->exec() == QDialog::Accepted && !weak.expired())
            ModelProvider::getModel<GameRepositionModel>()->constructGameReg({gameId, path});
        return;
    }
    behavior->locateFail();
    auto *notFound = new FindGameFailureDialog(getMainWindow(), path);
    if (notFound->exec() != QDialog::Accepted || weak.expired())
        return;
    behavior->locateAgain();
    onRepositeGame();
}

void GamePageRoutines::onRepositionFinish(int gameId, int code)
{
    if (gameId != m_gameId || code == 0)
        return;
    if (m_rules.adoptionLogNamesGame)
        SPDLOG_INFO("[rp] associate game succ, game id: {}", gameId);
    else
        SPDLOG_INFO("[rp] associate game succ");
    SPDLOG_INFO("[rp] will hide reposition view");
    m_delegate->setRepositionButtonVisible(false);
}

void GamePageRoutines::refreshRegLimitOverlay()
{
    const auto library = myGames();
    const GameClientConfig extend = library->getExtendData(m_gameId);
    const qint64 now = fsm::StateClock::nowSeconds();
    // Both ends of this window count, so with 100 to 200 the overlay shows at 100 and at 200.
    // Outside it the library's limit record decides, where an open or close time other than -1 is
    // enough to show it.
    if (extend.j447_reg_limited && extend.j447_reg_limited_begin_time <= now
        && now <= extend.j447_reg_limited_end_time) {
        m_delegate->setRegLimitOverlayVisible(true);
        return;
    }
    const RegLimitStatus limit = library->getGameRegLimit(m_gameId);
    m_delegate->setRegLimitOverlayVisible(limit.is_limited || limit.reg_open_time != -1
                                          || limit.reg_close_time != -1);
}

bool GamePageRoutines::shouldShowRepositionButton(int gameId)
{
    if (!myGames()->getShowInstalledGameDetect(gameId))
        return false;
    const auto repo = repository();
    if (!repo->versionCode(gameId).isEmpty())
        return false;
    // A download counts as half done when both the flag and a progress text are there; the flag
    // alone does not hide the button.
    return !(repo->hasHalfDownloadFlag(gameId) && !repo->lastDownloadProgressDesc(gameId).isEmpty());
}
