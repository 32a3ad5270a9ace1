#include "VarskModel.h"

#include "BehaviorModel.h"
#include "File.h"
#include "IpcModel.h"
#include "LibraryResp.h"
#include "LogMask.h"
#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "ServiceSettings.h"
#include "SocialResp.h"
#include "UserResp.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"
#include "utils/K204Editions.h"
#include "GameStateModel.h"

#include <VarskBase/VarskBase.h>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QTimer>

#include <deque>
#include <set>
#include <vector>

namespace {

constexpr char kSdkVersion[] = "3.1.5";
constexpr char kGetUserTicket[] = "getUserTicket";
constexpr char kK204Code[] = "k204";

class VarskDelegate final : public Varsk::IVarskDelgate
{
public:
    void initFinish(int code) override { VarskModel::initFinish(code); }
    void loginFinish(int code) override { VarskModel::loginFinish(code); }
    void logoutFinish(int code) override { VarskModel::logoutFinish(code); }
    void switchAccountFinish(int) override {}
    void extendFuncFinish(const char *json) override { VarskModel::extendFuncFinish(json); }
    void payFinish(int) override {}
    void exitFinish(int) override {}
    void realNameFinish(int) override {}
    void bindPhoneFinish(int) override {}
    void userCenterClosed(int) override {}
    void kickedOut(int) override {}
    void noticeReceived(const char *) override {}
};

// A game's ticket request between its ownership check and the SDK's answer.
struct TicketRequest
{
    quint64 id = 0;
    std::string jfGameId;
    int gameId = 0;
};

// The bridge's process-wide state. Lives on the GUI thread; no lock.
struct Bridge
{
    bool alive = false;
    Varsk::IVarskGamerInterface *sdk = nullptr;
    bool ready = false;
    QTimer *pump = nullptr;
    bool gameStartMode = false;
    bool accountInfoMode = false;
    int loginGameId = 0;
    int loginStartTime = 0;
    bool logoutClear = false;
    std::string sdkuid;
    VarskDelegate delegate;

    // Requests whose ownership check is out, each matched by its id.
    std::vector<TicketRequest> awaitingOwnership;
    // Requests for which the SDK was asked, in the order of asking.
    std::deque<TicketRequest> awaitingTicket;
    quint64 nextRequestId = 1;
    std::set<int> proactive;

    // A new bridge starts from nothing that an earlier one kept.
    void resetSession()
    {
        ready = false;
        gameStartMode = false;
        accountInfoMode = false;
        loginGameId = 0;
        loginStartTime = 0;
        logoutClear = false;
        sdkuid.clear();
        awaitingOwnership.clear();
        awaitingTicket.clear();
        proactive.clear();
    }
};

Bridge &bridge()
{
    static Bridge instance;
    return instance;
}

std::shared_ptr<VarskModel> model()
{
    return ModelProvider::getModel<VarskModel>();
}

std::shared_ptr<RepositoryModel> bridgeRepository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

std::string sdkProp(const char *key)
{
    Bridge &b = bridge();
    if (!b.sdk)
        return {};
    const char *value = b.sdk->getPropStr(key);
    return value ? std::string(value) : std::string();
}

std::function<void()> &mainWindowRestorer()
{
    static std::function<void()> restorer;
    return restorer;
}

void restoreMainWindow()
{
    if (mainWindowRestorer())
        mainWindowRestorer()();
}

// Ticket failures upload the logs silently and report the event.
void reportTicketFailure(int gameId, int loginType, int eventType)
{
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigSilentUploadAllLog();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->getTicketFail(gameId, session ? session->getUserId() : std::string(), loginType,
                                eventType);
}

void setOptionText(const char *key, const std::string &value)
{
    bridge().sdk->setOption(key, value.c_str());
}

void setOptionInt(const char *key, int value)
{
    bridge().sdk->setOption(key, &value);
}

std::string accountServiceUrl()
{
    return "https://" + ServiceSettings::text(QStringLiteral("service/varsk/accountHost")).toStdString()
           + "/b27/sdk/";
}

// The SDK's answer as the log may show it: the ticket in "result" masked.
// The SDK's JSON text (from the account servers); null when it is not JSON within the depth limit.
nlohmann::json sdkJson(const std::string &text)
{
    try {
        return replyparsing::parse(text);
    } catch (const nlohmann::json::exception &) {
        return nullptr;
    }
}

std::string loggableAnswer(const nlohmann::json &answer)
{
    if (!answer.is_object())
        return "(not a JSON object)";
    nlohmann::json shown = answer;
    if (shown.contains("result"))
        shown["result"] = kLogMask;
    return shown.dump();
}

} // namespace

void VarskModel::setMainWindowRestorer(std::function<void()> restore)
{
    mainWindowRestorer() = std::move(restore);
}

VarskModel::VarskModel() = default;

VarskModel::~VarskModel()
{
    uninit();
}

void VarskModel::init()
{
    Bridge &b = bridge();
    b.resetSession();
    b.alive = true;
    if (!Varsk::SdkMgr::init(nullptr, kSdkVersion))
        return;
    b.sdk = Varsk::SdkMgr::getInst();
    if (!b.sdk)
        return;
    b.sdk->setDelegate(&b.delegate);
    b.sdk->setLogHook(&VarskModel::logHook);

    const auto repo = bridgeRepository();
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto text = [&b](const char *key, const std::string &value) {
        b.sdk->setPropStr(key, value.c_str());
    };
    text("VARSK_DISABLE_CONFIG", "1");
    text("JF_GAMEID", "b27");
    text("VARSK_JF_GAS3", "1");
    text("VARSK_JF_GAS3_URL", accountServiceUrl());
    text("JF_LOG_KEY", ServiceSettings::text(QStringLiteral("service/varsk/logKey")).toStdString());
    text("APP_CHANNEL", "orlimar.allysdk3rd");
    text("APPID", ServiceSettings::text(QStringLiteral("service/varsk/appId")).toStdString());
    text("RELEASE_AREA", "1");
    text("CUSTOM_TOLV_DATA_PATH", Util::File::writeLocation(Util::File::kVarsk).toStdString());
    b.sdk->setPropInt("DEBUG_LOG", 0);
    text("LANGUAGE_CODE", (repo ? repo->locale() : QString()).toLatin1().toStdString());
    text("TOLV_ENABLE_PARENT", "0");
    text("TOLV_RESTYPE", "2");
    text("TOLV_RESPATH",
         QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("skin.zip").toStdString());
    text("VA_DEFAULT_REMEMBER_ACCOUNT_OR_PASSWORD", "2");
    text("VA_HIDE_REMEMBER_ACCOUNT_OR_PASSWORD", "2");
    text("VSK_SAUTH_FALLBACK", "1");
    const std::string deviceInfo = misc ? misc->varskEncryptData() : std::string();
    if (!deviceInfo.empty())
        text("CUSTOM_TOLV_DEVICE_INFO", deviceInfo);

    b.sdk->sdkInit();

    connect(this, &VarskModel::sigProactivelyGetTickets, this,
            &VarskModel::requestProactiveTicket);
    connect(this, &VarskModel::sigCheckGameOwnership, this, &VarskModel::onCheckGameOwnership);
}

void VarskModel::uninit()
{
    Bridge &b = bridge();
    b.alive = false;
    if (b.sdk) {
        b.sdk->release();
        b.sdk = nullptr;
    }
    if (b.pump) {
        b.pump->stop();
        b.pump->deleteLater();
        b.pump = nullptr;
    }
    Varsk::SdkMgr::uninit();
}

// ---- the SDK's callbacks ----

void VarskModel::logHook(const char *line)
{
    if (bridge().alive)
        SPDLOG_INFO("Varsk: {}", line ? line : "");
}

void VarskModel::initFinish(int code)
{
    Bridge &b = bridge();
    if (!b.alive)
        return;
    SPDLOG_INFO("Varsk: init finished with code {}", code);
    if (code == 0) {
        b.ready = true;
        if (!b.pump) {
            b.pump = new QTimer();
            b.pump->setInterval(100);
            b.pump->setTimerType(Qt::CoarseTimer);
            QObject::connect(b.pump, &QTimer::timeout, [] {
                if (bridge().sdk)
                    bridge().sdk->pumpMainThread(0.0);
            });
        }
    } else if (code == 1 || code == 101) {
        b.ready = false;
    }
}

void VarskModel::loginFinish(int code)
{
    Bridge &b = bridge();
    if (!b.alive)
        return;
    SPDLOG_INFO("Varsk: login finished with code {}", code);
    if (!b.ready)
        return;
    const auto self = model();
    const auto repo = bridgeRepository();
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (code == 0) {
        if (repo)
            repo->setAutoLogin(self && self->isRememberAccountAndPassword());
        const std::string sauth = sdkProp("SAUTH_JSON");
        const auto document = sdkJson(sauth);
        if (document.is_object() && document.contains("sdkuid") && document["sdkuid"].is_string()) {
            b.sdkuid = document["sdkuid"].get<std::string>();
            if (repo)
                repo->setSdkuid(QString::fromStdString(b.sdkuid));
        }
        if (b.accountInfoMode) {
            if (behavior)
                behavior->loginSuccess(b.loginStartTime);
            if (b.sdk)
                b.sdk->openUserCenter();
        } else if (self) {
            emit self->sigLoginFinish(QByteArray::fromStdString(sauth), true);
        }
    } else {
        if (code == 1 && repo && repo->hasToken()) {
            if (const auto session = ModelProvider::getModel<UserSessionModel>())
                session->resetUserInfo();
        }
        if (behavior)
            behavior->loginFail(code, {}, b.loginStartTime);
    }
    if (b.gameStartMode && self)
        self->acknowledgeGameLogin(b.loginGameId);
    b.gameStartMode = false;
    b.accountInfoMode = false;
}

void VarskModel::logoutFinish(int code)
{
    Bridge &b = bridge();
    if (const auto repo = bridgeRepository())
        repo->setAutoLogin(false);
    if (!b.alive)
        return;
    SPDLOG_INFO("Varsk: logout finished with code {}", code);
    if (code != 0 && code != 2 && code != 3) {
        SPDLOG_INFO("Varsk: logout finished with code {}", code);
        return;
    }
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (session && (session->isLogin() || session->isDowngradedLogin())) {
        session->logout();
        session->resetUserInfo();
        if (const auto repo = bridgeRepository())
            repo->removeSdkuid();
        emit session->sigLogoutConfirm();
    }
    if (b.logoutClear && b.sdk) {
        const nlohmann::json request
            = {{"methodId", "clearUserInfo"}, {"uid", b.sdkuid}, {"operation", 0}};
        b.sdk->extendFunc(request.dump().c_str());
    }
}

void VarskModel::extendFuncFinish(const char *json)
{
    Bridge &b = bridge();
    if (!b.alive)
        return;
    const auto answer = sdkJson(json ? json : "");
    SPDLOG_INFO("Varsk: extend function finished with {}", loggableAnswer(answer));
    const auto self = model();
    if (!answer.is_object() || !answer.contains("methodId")) {
        if (!b.awaitingTicket.empty() && b.proactive.count(b.awaitingTicket.front().gameId) && self)
            emit self->sigProactivelyGetTicketsCallback(b.awaitingTicket.front().gameId, {});
        return;
    }
    const auto &methodId = answer["methodId"];
    if (!methodId.is_string() || methodId.get<std::string>() != kGetUserTicket)
        return;
    const auto errCode = answer.find("errCode");
    const auto result = answer.find("result");
    if (errCode == answer.end() || !errCode->is_number_integer()
        || (result != answer.end() && !result->is_string() && !result->is_null())) {
        SPDLOG_WARN("Varsk: extend function answer of an unexpected shape dropped");
        return;
    }
    if (b.awaitingTicket.empty()) {
        SPDLOG_WARN("Varsk: extend function answer without a waiting request dropped");
        return;
    }
    std::string ticket;
    const int code = errCode->get<int>();
    if (code != 0) {
        SPDLOG_INFO("Varsk: extend function faild with {}", code);
        restoreMainWindow();
    } else if (result != answer.end() && result->is_string()) {
        ticket = result->get<std::string>();
    }
    const TicketRequest request = b.awaitingTicket.front();
    b.awaitingTicket.pop_front();
    if (!self)
        return;
    if (b.proactive.erase(request.gameId)) {
        emit self->sigProactivelyGetTicketsCallback(request.gameId,
                                                    QByteArray::fromStdString(ticket));
        return;
    }
    emit self->sigTickFromVarsk(QByteArray::fromStdString(request.jfGameId), request.gameId,
                                QByteArray::fromStdString(ticket));
    if (ticket.empty())
        reportTicketFailure(request.gameId, 1, 2);
}

// ---- sign-in and sign-out ----

void VarskModel::beginLogin(LoginMode mode, int gameId, const std::string &billPid,
                            std::optional<int> privacy, int eventType)
{
    Bridge &b = bridge();
    b.gameStartMode = mode == LoginMode::GameStart;
    b.accountInfoMode = mode == LoginMode::AccountInformation;
    if (mode == LoginMode::GameStart || mode == LoginMode::Ticket)
        b.loginGameId = gameId;
    if (b.sdk) {
        setOptionText("tolv_option_bill_pid", billPid);
        if (privacy)
            setOptionInt("tolv_option_open_privacy_service_in_protocol", *privacy);
    }
    b.loginStartTime = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->loginClick(billPid, eventType, b.loginStartTime);
    if (b.sdk) {
        emit sigAboutToVaLogin();
        if (b.pump)
            b.pump->start();
        b.sdk->login();
    } else if (b.gameStartMode) {
        b.gameStartMode = false;
        if (const auto states = ModelProvider::getModel<GameStateModel>())
            emit states->sigResetGameStatus(b.loginGameId);
    }
}

void VarskModel::clientLogin()
{
    std::string billPid;
    const auto repo = bridgeRepository();
    if (repo && !repo->hasVarskBillcode()) {
        repo->setVarskBillcode();
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            billPid = misc->clientConfig().channel_cost_center_code;
    }
    beginLogin(LoginMode::Client, 0, billPid, 0, billPid.empty() ? 0 : 4);
}

void VarskModel::login(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    beginLogin(LoginMode::GameStart, gameId, games ? games->getGameCostCenterCode(gameId) : "", 0,
               3);
}

void VarskModel::loginForTicket(const std::string &jfGameId, int gameId)
{
    Q_UNUSED(jfGameId)
    Runner::runInMainThread([gameId, weak = weakSelf(this)] {
        const auto self = weak.lock();
        if (!self)
            return;
        const auto games = ModelProvider::getModel<MyGamesModel>();
        self->beginLogin(LoginMode::Ticket, gameId,
                         games ? games->getGameCostCenterCode(gameId) : "", std::nullopt, 1);
    });
}

void VarskModel::openAccountInformation()
{
    if (hasLogin()) {
        bridge().sdk->openUserCenter();
        return;
    }
    beginLogin(LoginMode::AccountInformation, 0, {}, 0, 2);
}

void VarskModel::logout(bool clearUserInfo)
{
    Bridge &b = bridge();
    b.logoutClear = clearUserInfo;
    if (!b.sdk)
        return;
    if (b.pump)
        b.pump->start();
    SPDLOG_INFO("Varsk: logout begin");
    b.sdk->logout();
}

void VarskModel::acknowledgeGameLogin(int gameId)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const nlohmann::json ids = nlohmann::json::array({session ? session->getUserId() : ""});
    LogicRequest().getUserOnlineStatus(
        ids.dump(), [weak = weakSelf(this), gameId](FriendStatusListResp response) {
            const auto self = weak.lock();
            if (!self)
                return;
            const bool ended = response.ok
                               && (response.code == kSessionExpired || response.code == kKickedOut
                                   || response.code == kPasswordChanged
                                   || response.code == kAccountDeleted);
            emit self->sigVskLoginAck(gameId, !ended);
        });
}

bool VarskModel::hasLogin() const
{
    const Bridge &b = bridge();
    return b.sdk && b.sdk->hasLogin();
}

std::string VarskModel::getDeviceId() const
{
    const auto repo = bridgeRepository();
    if (hasLogin()) {
        const std::string device = sdkProp("DEVICE_ID");
        if (repo)
            repo->setVarskDevice(device);
        return device;
    }
    return repo ? repo->varskDevice() : std::string();
}

std::string VarskModel::getTransId() const
{
    return sdkProp("TRANS_ID");
}

std::string VarskModel::getUdid() const
{
    return sdkProp("UDID");
}

bool VarskModel::isRememberAccountAndPassword() const
{
    return hasLogin() && sdkProp("USER_IS_REMEMBER_ACCOUNT") == "1"
           && sdkProp("USER_IS_REMENBER_PASSWORD") == "1";
}

int VarskModel::loginStartTime() const
{
    return bridge().loginStartTime;
}

// ---- tickets ----

void VarskModel::getGameTicket(const std::string &jfGameId, int gameId, int editionIndex)
{
    if (jfGameId == kK204Code)
        gameId = K204Editions::gameIdOfEdition(editionIndex);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repo = bridgeRepository();
    if (games && games->getShowThirdPartyAccountLoginOption(gameId) && repo
        && repo->loginUseOtherAccount(gameId)) {
        SPDLOG_INFO("VarskModel[getGameTicket]: use qrcode, gameId= {}", gameId);
        emit sigLoginUseQrCode(gameId);
        return;
    }
    requestTicket(jfGameId, gameId);
}

void VarskModel::requestTicket(const std::string &jfGameId, int gameId)
{
    // The pending requests live on the GUI thread.
    Runner::runInMainThread([jfGameId, gameId, weak = weakSelf(this)] {
        if (const auto self = weak.lock())
            self->queueTicketRequest(jfGameId, gameId);
    });
}

void VarskModel::queueTicketRequest(const std::string &jfGameId, int gameId)
{
    if (!hasLogin()) {
        loginForTicket(jfGameId, gameId);
        return;
    }
    Bridge &b = bridge();
    const TicketRequest request{b.nextRequestId++, jfGameId, gameId};
    b.awaitingOwnership.push_back(request);
    LogicRequest().getGameLibraryAppOwnership(
        jfGameId, [weak = weakSelf(this), id = request.id](GameOwnershipExResp response) {
            if (const auto self = weak.lock())
                self->onOwnership(id, response);
        });
}

void VarskModel::onOwnership(quint64 requestId, const GameOwnershipExResp &response)
{
    Bridge &b = bridge();
    const auto found = std::find_if(b.awaitingOwnership.begin(), b.awaitingOwnership.end(),
                                    [requestId](const TicketRequest &r) { return r.id == requestId; });
    if (found == b.awaitingOwnership.end())
        return;
    const TicketRequest request = *found;
    b.awaitingOwnership.erase(found);

    const bool failed = respHasError(response, kModelId);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const bool downgraded = session && session->isDowngradedLogin();
    // A downgraded session goes on to the SDK for a reply of 200 or 2003, owned or not.
    const bool downgradedPass
        = downgraded && response.ok && (response.code == 200 || response.code == kSessionExpired);
    if (downgradedPass || (!failed && response.data.is_owned)) {
        if (!b.sdk) {
            SPDLOG_WARN("Varsk: no SDK for the ticket of game {}", request.gameId);
            return;
        }
        b.awaitingTicket.push_back(request);
        const nlohmann::json ask = {{"methodId", kGetUserTicket}};
        b.sdk->extendFunc(ask.dump().c_str());
        return;
    }
    restoreMainWindow();
    emit sigTickFromVarsk(QByteArray::fromStdString(request.jfGameId), request.gameId, {});
    if (b.proactive.count(request.gameId))
        emit sigProactivelyGetTicketsCallback(request.gameId, "error");
    reportTicketFailure(request.gameId, 1, 1);
}

void VarskModel::requestProactiveTicket(int gameId)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const std::string jfGameId = ipc ? ipc->getGameProjectCode(gameId, 0) : std::string();
    bridge().proactive.insert(gameId);
    requestTicket(jfGameId, gameId);
}

void VarskModel::onCheckGameOwnership(int gameId)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const std::string jfGameId = ipc ? ipc->getGameProjectCode(gameId, 0) : std::string();
    SPDLOG_INFO("sigCheckGameOwnership:{},{}", gameId, jfGameId);
    requestTicket(jfGameId, gameId);
}

void VarskModel::getTickFromServer(int gameId, const std::string &accountId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string jfGameId = games ? games->getSavedAccountTicket(gameId) : std::string();
    LogicRequest().getThirdPartyAccountTicket(
        gameId, jfGameId, getDeviceId(), accountId,
        [weak = weakSelf(this), gameId, jfGameId](ThirdPartyAccounTicketResp response) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!respHasError(response, kModelId)) {
                const std::optional<std::string> ticket = thirdPartyTicketText(response.data);
                emit self->sigTickFromVarsk(QByteArray::fromStdString(jfGameId), gameId,
                                            QByteArray::fromStdString(ticket.value_or("")));
                if (!ticket) {
                    reportTicketFailure(gameId, 2, 3);
                } else {
                    SPDLOG_INFO("VarskModel[getTickFromServer]: ticket sent for {}", jfGameId);
                }
                emit self->sigGetTickFinish(true, gameId);
                return;
            }
            if (response.code == 6008) {
                emit self->sigGetTickFinish(false, gameId);
                return;
            }
            if (response.code == 6006 || response.code == 6007)
                qDebug() << "third party account expired";
            SPDLOG_INFO("VarskModel[getTickFromServer]: getThirdPartyAccountTicket failed, "
                        "resp.code:{}",
                        response.code);
            if (const auto myGames = ModelProvider::getModel<MyGamesModel>())
                emit myGames->sigThirdPartyAccountExpired(gameId, true);
            emit self->sigGetTickFinish(true, gameId);
        });
}

std::optional<std::string> VarskModel::thirdPartyTicketText(const ThirdPartyAccounTicketData &data)
{
    try {
        return nlohmann::json(data).dump(0, ' ', true);
    } catch (const nlohmann::json::exception &e) {
        // The library's text quotes a byte of the ticket: its id says enough.
        SPDLOG_ERROR("VarskModel[getTickFromServer]: ticket not written, json error {}", e.id);
        return std::nullopt;
    }
}

void VarskModel::emitSavedTicket(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string jfGameId = games ? games->getSavedAccountTicket(gameId) : std::string();
    emit sigTickFromVarsk(QByteArray::fromStdString(jfGameId), gameId, {});
    reportTicketFailure(gameId, 2, 4);
}
