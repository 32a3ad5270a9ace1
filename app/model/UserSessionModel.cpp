#include "UserSessionModel.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ConfigResp.h"
#include "IpcModel.h"
#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "StoreResp.h"
#include "UserResp.h"
#include "VarskModel.h"
#include "WeakSelf.h"

#include <spdlog/spdlog.h>

#include <QDebug>
#include <QUrlQuery>

namespace {

constexpr int kSessionCodeOk = 200;

// The reply handler of a request: `handle(model, response)` runs while the model lives.
template <class Resp, class Handle>
LogicRequest::Callback<Resp> sessionReply(UserSessionModel *model, Handle handle)
{
    return [weak = weakSelf(model), handle = std::move(handle)](Resp response) mutable {
        if (const auto self = weak.lock())
            handle(*self, response);
    };
}

template <class Callback, class... Args>
void answer(const Callback &callback, Args &&...args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

bool sessionOk(const ResponseBase &response)
{
    return response.ok && response.code == kSessionCodeOk;
}

// An unresolved host: logged and announced as a network error. True when it was one.
bool reportUnreachable(const ResponseBase &response)
{
    if (response.ok || response.code != RespModel::kTransportCannotResolve)
        return false;
    SPDLOG_INFO("Http request error.");
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigNetworkError();
    return true;
}

void debugCode(const ResponseBase &response)
{
    if (response.ok)
        qDebug() << "user session reply code" << response.code;
}

bool allowsDowngrade(int code)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc || !misc->clientConfig().can_downgrade_if_login_fail)
        return false;
    return code == 429 || code == 1000 || (code >= 500 && code <= 599);
}

UserInfo recordFromLogin(const LoginData &data)
{
    UserInfo user;
    user.token = data.sid;
    user.avatar = data.avatar;
    user.userId = data.id;
    user.name = data.name;
    user.account_id = data.account_id;
    user.account_name = data.account_name;
    user.gender = data.gender;
    user.newUser = data.new_user;
    user.type = data.account_type;
    user.age_info = data.age_info;
    return user;
}

std::shared_ptr<RepositoryModel> sessionRepository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

} // namespace

// ---- the session ----

std::string UserSessionModel::getToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.token;
}

std::string UserSessionModel::getUserId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.userId;
}

std::string UserSessionModel::getAccountName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.account_name;
}

std::string UserSessionModel::getAvatar() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.avatar;
}

std::string UserSessionModel::loginState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginState;
}

bool UserSessionModel::isLogin() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_user.token.empty() && !m_user.userId.empty();
}

bool UserSessionModel::isSpecialAccountLogin() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_user.token.empty() && !m_user.userId.empty()
           && (m_user.type == 11 || m_user.type == 12);
}

QVariantMap UserSessionModel::getUserInfoMap() const
{
    const UserInfo user = sessionRecord();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    return {
        {"email", user.type == 10 ? QString::fromStdString(user.account_name) : QString()},
        {"name", QString::fromStdString(user.name)},
        {"avatar", QString::fromStdString(user.avatar)},
        {"uid", QString::fromStdString(user.userId)},
        {"gaming", ipc && !ipc->hasNoRunningGame()},
    };
}

UserInfo UserSessionModel::sessionRecord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user;
}

void UserSessionModel::saveSession(const UserInfo &user)
{
    if (const auto repo = sessionRepository())
        repo->setTokenInfo(user);
}

void UserSessionModel::applyLogin(const LoginData &data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_user.token = data.sid;
    m_user.avatar = data.avatar;
    m_user.userId = data.id;
    m_user.type = data.account_type;
    m_user.account_id = data.account_id;
    m_user.account_name = data.account_name;
    m_user.name = data.name;
    m_user.age_info = data.age_info;
}

void UserSessionModel::announceLogin(bool autologin)
{
    pureLoginPending = false;
    emit sigUserDidLogin(false, autologin);
}

void UserSessionModel::loadSession()
{
    UserInfo stored;
    if (const auto repo = sessionRepository())
        stored = repo->tokenInfo();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_user.token = stored.token;
        m_user.avatar = stored.avatar;
        m_user.userId = stored.userId;
        m_user.type = stored.type;
        m_user.account_id = stored.account_id;
        m_user.account_name = stored.account_name;
        m_user.name = stored.name;
        m_user.age_info = stored.age_info;
    }
    emit sigUserInfoUpdated();
}

void UserSessionModel::loginByVsk(UserSession::VskLogin::Req request,
                                  Callback<UserSession::VskLogin::Res> callback)
{
    LogicRequest().postLogin(
        request.sauth_json, request.state,
        sessionReply<LoginResp>(this, [callback = std::move(callback)](UserSessionModel &self,
                                                                  const LoginResp &response) {
            debugCode(response);
            if (sessionOk(response)) {
                const auto repo = sessionRepository();
                const bool autologin = repo && repo->hasToken();
                self.applyLogin(response.data);
                self.announceLogin(autologin);
                self.saveSession(recordFromLogin(response.data));
                self.m_loggedOut = false;
                self.m_downgradedLogin = false;
                SPDLOG_INFO("login succ");
            } else if (!reportUnreachable(response) && allowsDowngrade(response.code)) {
                SPDLOG_ERROR("login downgrade.");
                self.m_downgradedLogin = true;
                if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                    behavior->loginDowngrade();
                self.announceLogin(false);
            }
            answer(callback, makeModelResult(response), response.data);
        }));
}

void UserSessionModel::login(UserSession::Login::Req request,
                             Callback<UserSession::Login::Res> callback)
{
    LogicRequest().getLogin(
        request.code, request.createGuestConfirmCode, request.state, request.loginType,
        sessionReply<LoginResp>(this, [callback = std::move(callback)](UserSessionModel &self,
                                                                  const LoginResp &response) {
            debugCode(response);
            if (sessionOk(response)) {
                self.applyLogin(response.data);
                self.saveSession(recordFromLogin(response.data));
                self.announceLogin(false);
                emit self.sigUserInfoUpdated();
                self.m_loggedOut = false;
            } else {
                reportUnreachable(response);
            }
            answer(callback, makeModelResult(response), response.data);
        }));
}

void UserSessionModel::getUserState()
{
    getLoginState("/", [](ModelResult, UserSession::UserState::Res) {
        if (const auto varsk = ModelProvider::getModel<VarskModel>())
            varsk->openAccountInformation();
    });
}

void UserSessionModel::getLoginState(std::string url,
                                     Callback<UserSession::UserState::Res> callback)
{
    LogicRequest().getLoginState(
        url, sessionReply<GetLoginStateResp>(this, [callback = std::move(callback)](
                                                  UserSessionModel &self,
                                                  const GetLoginStateResp &response) {
            if (respHasError(response, kModelId))
                return;
            qDebug() << "State Request: " << QString::fromStdString(response.data.state);
            {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_loginState = response.data.state;
            }
            answer(callback, makeModelResult(response), UserSession::UserState::Res{});
        }));
}

void UserSessionModel::getUserInfo()
{
    LogicRequest().getUser(
        getUserId(), sessionReply<GetUserInfoResp>(this, [](UserSessionModel &self,
                                                       const GetUserInfoResp &response) {
            if (respHasError(response, kModelId))
                return;
            const GetUserInfoData &data = response.data;
            UserInfo user;
            {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                if (data.id != self.m_user.userId) {
                    SPDLOG_WARN("User info: request success, but not for the same user[{}]-[{}]",
                                self.m_user.userId, data.id);
                    return;
                }
                if (data.avatar == self.m_user.avatar && data.name == self.m_user.name)
                    return;
                self.m_user.avatar = data.avatar;
                self.m_user.name = data.name;
                self.m_user.account_id = data.account_id;
                self.m_user.age_info = data.age_info;
                user = self.m_user;
            }
            user.gender = 0;
            user.newUser = false;
            self.saveSession(user);
            emit self.sigUserInfoUpdated();
            emit self.sigAvatarChange(QString::fromStdString(data.avatar));
        }));
}

void UserSessionModel::getCurrentUserInfo(std::string token)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_user.token = std::move(token);
    }
    LogicRequest().getUser(
        {}, sessionReply<GetUserInfoResp>(this, [](UserSessionModel &self,
                                              const GetUserInfoResp &response) {
            debugCode(response);
            if (!sessionOk(response)) {
                reportUnreachable(response);
                return;
            }
            UserInfo user;
            {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_user.avatar = response.data.avatar;
                self.m_user.userId = response.data.id;
                self.m_user.account_id = response.data.account_id;
                self.m_user.age_info = response.data.age_info;
                user = self.m_user;
            }
            user.gender = 0;
            user.newUser = false;
            self.saveSession(user);
            self.announceLogin(false);
            emit self.sigUserInfoUpdated();
        }));
}

void UserSessionModel::logout(std::function<void(ModelResult)> callback)
{
    LogicRequest().postLoginLogout(sessionReply<ResponseBase>(
        this, [callback = std::move(callback)](UserSessionModel &self,
                                               const ResponseBase &response) {
            self.m_loggedOut = true;
            answer(callback, makeModelResult(response));
        }));
}

void UserSessionModel::resetUserInfo()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_user.token.clear();
        m_user.userId.clear();
        m_user.account_name.clear();
        m_user.account_id.clear();
        m_user.age_info = GetUserAgeInfoData();
    }
    if (const auto repo = sessionRepository())
        repo->removeToken();
    // The next brief-list fetch loads the hidden games of whoever signs in next.
    if (const auto hidden = ModelProvider::getModel<SqlModel>())
        hidden->clearLoaded();
    m_resetMark = true;
    emit sigUserDidLogout();
}

// ---- the player's requests ----

void UserSessionModel::requestWsToken(Callback<UserSession::WebSockToken::Res> callback)
{
    LogicRequest().getLoginWsToken(sessionReply<GetWsTokenResp>(
        this, [callback = std::move(callback)](UserSessionModel &self,
                                               const GetWsTokenResp &response) {
            if (sessionOk(response)) {
                qDebug() << "ws token expire_time" << response.data.expire_time << "is_login"
                         << response.data.is_login;
                {
                    std::lock_guard<std::mutex> lock(self.m_mutex);
                    self.m_wsToken = response.data;
                }
                emit self.sigWsTokenUpdated();
            } else {
                reportUnreachable(response);
            }
            answer(callback, makeModelResult(response), UserSession::WebSockToken::Res{});
        }));
}

GetWsTokenData UserSessionModel::getWsToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wsToken;
}

void UserSessionModel::getFilePickerToken(const std::string &,
                                          Callback<UserSession::Token::Res> callback)
{
    LogicRequest().getTokenFpGen(sessionReply<TokenResp>(
        this, [callback = std::move(callback)](UserSessionModel &self, const TokenResp &response) {
            if (sessionOk(response)) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_filePickerToken = response.data.token;
            } else {
                reportUnreachable(response);
            }
            answer(callback, makeModelResult(response), UserSession::Token::Res{});
        }));
}

std::string UserSessionModel::filePickerToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filePickerToken;
}

void UserSessionModel::uploadFPLog(QByteArray bytes, Callback<UserSession::Upload::Res> callback)
{
    LogicRequest().uploadFile(
        std::move(bytes), filePickerToken(),
        sessionReply<PostFilePickerResp>(this, [callback = std::move(callback)](
                                              UserSessionModel &, const PostFilePickerResp &response) {
            reportUnreachable(response);
            answer(callback, makeModelResult(response), response.data);
        }));
}

void UserSessionModel::getExchangeCode(Callback<UserSession::ExchangeCode::Res> callback)
{
    LogicRequest().getExchangeCode(sessionReply<GetExchangeCodeResp>(
        this, [callback = std::move(callback)](UserSessionModel &,
                                               const GetExchangeCodeResp &response) {
            const bool failed = respHasError(response, kModelId);
            answer(callback, makeModelResult(response), failed ? std::string() : response.data.code);
        }));
}

void UserSessionModel::childCtrlAction(UserSession::ChildCtrlAction action,
                                       std::function<void(ModelResult)> callback)
{
    LogicRequest().postUserAgeInfoPinAuthorizedAction(
        action.actionKey, action.actionData,
        sessionReply<ResponseBase>(this, [callback = std::move(callback)](UserSessionModel &,
                                                                     const ResponseBase &response) {
            respHasError(response, kModelId);
            answer(callback, makeModelResult(response));
        }));
}

void UserSessionModel::getAgeInfo(Callback<UserSession::UserAgeInfo::Res> callback)
{
    LogicRequest().getUserAgeInfo(sessionReply<GetUserAgeInfoResp>(
        this, [callback = std::move(callback)](UserSessionModel &self,
                                               const GetUserAgeInfoResp &response) {
            if (!respHasError(response, kModelId)) {
                UserInfo user;
                {
                    std::lock_guard<std::mutex> lock(self.m_mutex);
                    self.m_user.age_info = response.data;
                    user = self.m_user;
                }
                user.gender = 0;
                user.newUser = false;
                self.saveSession(user);
            }
            answer(callback, makeModelResult(response), UserSession::UserAgeInfo::Res{});
        }));
}

void UserSessionModel::uploadClientLog(UserSession::ClientLogReport report,
                                       std::function<void(ModelResult)> callback)
{
    LogicRequest().postEventClientLogUpload(
        std::to_string(report.success), report.failReason, report.url, report.logType,
        sessionReply<SyncFilePicker2ServerResp>(
            this, [callback = std::move(callback)](UserSessionModel &,
                                                   const SyncFilePicker2ServerResp &response) {
                respHasError(response, kModelId);
                answer(callback, makeModelResult(response));
            }));
}

QString UserSessionModel::parentPage(const char *path) const
{
    std::string accountId;
    std::string sign;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        accountId = m_user.account_id;
        sign = m_user.age_info.sign;
    }
    const auto repo = sessionRepository();
    // Each value is percent-encoded, so a "+" of the sign survives and no value adds members.
    const auto encode = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QString query
        = QStringLiteral("lang=%1").arg(encode(repo ? repo->locale() : QString()))
          + QStringLiteral("&login_channel=%1").arg(encode("orlimargames"))
          + QStringLiteral("&jf_game_id=%1").arg(encode("orlimargames"))
          + QStringLiteral("&sdkuid=%1").arg(encode(QString::fromStdString(accountId)))
          + QStringLiteral("&sign=%1").arg(encode(QString::fromStdString(sign)))
          + QStringLiteral("&app_channel=%1").arg(encode("b27"))
          + QStringLiteral("&cp=%1").arg(encode("p"))
          + QStringLiteral("&cv=%1").arg(encode("1.0.0"));
    return QString::fromStdString(AppEnvironment::instance().kidsProtectionUrl())
           + QLatin1String(path) + '?' + query;
}

QString UserSessionModel::openParentPinPage() const
{
    return parentPage("/api/parent/pin/redirect");
}

QString UserSessionModel::openParentVerifyPage() const
{
    return parentPage("/api/account/parent/verify/redirect");
}
