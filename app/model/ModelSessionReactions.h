// The session handlers' reactions on the client's models: the game library's and the session's
// user data, the session signals, the notifications' digest signals and the network error.
// The application installs one with RespModel::setSessionReactions.
#pragma once

#include "Model.h"

class ModelSessionReactions : public SessionReactions
{
public:
    bool isDowngradedLogin() override;
    void clearGamesUserData() override;
    void clearNotificationsUserData() override;
    void resetUserInfo() override;
    void emitSessionEnded(int code) override;
    void emitEmptyOnDigestMessage(bool empty) override;
    void emitFailedOnDigestMessage() override;
    void emitNetworkError() override;
};
