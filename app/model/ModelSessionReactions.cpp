/*
 * Passes the session handlers' reactions on to the models that own the affected data or signals.
 * Each method looks its model up at the moment of the call and holds the shared pointer until it
 * returns; without that model the reaction is dropped, and isDowngradedLogin answers false.
 */
#include "ModelSessionReactions.h"

#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"

bool ModelSessionReactions::isDowngradedLogin()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session && session->isDowngradedLogin();
}

void ModelSessionReactions::clearGamesUserData()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->clearUserData();
}

void ModelSessionReactions::clearNotificationsUserData()
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        notifications->clearUserData();
}

void ModelSessionReactions::resetUserInfo()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        session->resetUserInfo();
}

// Turns a reply code into one signal of the session model; a code outside the four cases emits
// nothing, so a new session-ending code needs its own case here.
void ModelSessionReactions::emitSessionEnded(int code)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    switch (code) {
    case RespModel::kSessionExpired:
        emit session->sigUserSessionExpired();
        break;
    case RespModel::kKickedOut:
        emit session->sigUserKickedLogin();
        break;
    case RespModel::kPasswordChanged:
        emit session->sigUserUpdatePassword();
        break;
    case RespModel::kAccountDeleted:
        emit session->sigUserDeleteAccount();
        break;
    default:
        break;
    }
}

void ModelSessionReactions::emitEmptyOnDigestMessage(bool empty)
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigEmptyOnDigestMessage(empty);
}

void ModelSessionReactions::emitFailedOnDigestMessage()
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigFailedOnDigestMessage();
}

// Runs on the caller's thread; Qt's automatic connections queue the signal for receivers that live
// on another thread.
void ModelSessionReactions::emitNetworkError()
{
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigNetworkError();
}
