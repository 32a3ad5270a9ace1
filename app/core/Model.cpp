/*
 * Decides whether a web reply counts as failed and, when its code ends the session, has the
 * installed SessionReactions carry that out. respHasError picks a handler by code; the four
 * session handlers meet in endSession, while a host that cannot be resolved goes to
 * onRequestFailed. Every handler returns true, with or without reactions installed, so only an ok
 * reply with code 200 gives false.
 */
#include "Model.h"

#include "Installed.h"

#include <QDebug>

#include <spdlog/spdlog.h>

namespace {

// Ids of the models whose user data a session end clears.
constexpr int kMyGamesModelId = 3;
constexpr int kGameDiscussionModelId = 6;
constexpr int kNotificationsModelId = 8;
constexpr int kVarskModelId = 20;

std::shared_ptr<SessionReactions> reactions()
{
    // The returned pointer is a counted reference, so the reactions outlive a handler that is
    // using them even if they are replaced meanwhile.
    return Installed<SessionReactions>::get();
}

} // namespace

void RespModel::setSessionReactions(std::shared_ptr<SessionReactions> newReactions)
{
    Installed<SessionReactions>::set(std::move(newReactions));
}

bool RespModel::respHasError(ResponseBase response, int modelId)
{
    if (response.ok) {
        switch (response.code) {
        case 200:
            return false;
        case kSessionExpired:
            return onSessionExpired(modelId);
        case kKickedOut:
            return onKickedOut(modelId);
        case kPasswordChanged:
            return onPasswordChanged(modelId);
        case kAccountDeleted:
            return onAccountDeleted(modelId);
        default:
            qDebug() << "server error" << response.code << QString::fromStdString(response.msg);
            return true;
        }
    }
    // Here the code is libcurl's, not the server's: 6 with ok set ends in the default case above
    // and emits no network error.
    if (response.code == kTransportCannotResolve) {
        SPDLOG_INFO("Http request error.");
        return onRequestFailed(modelId);
    }
    return true;
}

bool RespModel::onSessionExpired(int modelId)
{
    // A downgraded log-in has no session to lose; the reply still failed.
    const auto r = reactions();
    if (r && r->isDowngradedLogin())
        return true;
    return endSession(kSessionExpired, modelId);
}

bool RespModel::onKickedOut(int modelId)
{
    return endSession(kKickedOut, modelId);
}

bool RespModel::onPasswordChanged(int modelId)
{
    return endSession(kPasswordChanged, modelId);
}

bool RespModel::onAccountDeleted(int modelId)
{
    return endSession(kAccountDeleted, modelId);
}

bool RespModel::endSession(int code, int modelId)
{
    const auto r = reactions();
    if (!r)
        return true;
    switch (modelId) {
    case kMyGamesModelId:
    case kGameDiscussionModelId:
    case kVarskModelId:
        r->clearGamesUserData();
        break;
    case kNotificationsModelId:
        r->clearNotificationsUserData();
        break;
    default:
        break;
    }
    // Data and user info are cleared before the signal, so its receivers find the session already
    // gone. Kicked out in model 3: clearGamesUserData, resetUserInfo, emitSessionEnded(2005).
    r->resetUserInfo();
    r->emitSessionEnded(code);
    if (modelId == kNotificationsModelId)
        r->emitEmptyOnDigestMessage(true);
    return true;
}

bool RespModel::onRequestFailed(int modelId)
{
    if (const auto r = reactions()) {
        if (modelId == kNotificationsModelId)
            r->emitFailedOnDigestMessage();
        r->emitNetworkError();
    }
    return true;
}
