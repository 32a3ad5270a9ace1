// The bases of every model of the client.
//
// A model is one object per client run, created by the registry (ModelProvider) on first request
// and owned by it. Every model class derives first from QObject and second from Model, or from
// RespModel when it checks web API replies, and declares its registry id as
// `static constexpr int kModelId`.
#pragma once

#include "ResponseBase.h"

#include <memory>

class Model : public std::enable_shared_from_this<Model>
{
public:
    virtual ~Model() = default;
    // Called once by the registry right after construction, with the registry's lock held.
    virtual void init() = 0;
    // Called once by the registry when it shuts down.
    virtual void uninit() = 0;
};

// What the session handlers do to the models of the session, the game library and the
// notifications. The account and notification models provide the real reactions; until the
// reactions are installed, the handlers decide and report as usual but change nothing.
class SessionReactions
{
public:
    virtual ~SessionReactions() = default;
    // The current log-in is a downgraded one (a session expiry is then ignored).
    virtual bool isDowngradedLogin() = 0;
    virtual void clearGamesUserData() = 0;         // MyGamesModel::clearUserData
    virtual void clearNotificationsUserData() = 0; // NotificationsModel::clearUserData
    virtual void resetUserInfo() = 0;              // UserSessionModel::resetUserInfo
    // Emits the user session model's signal for 2003, 2005, 3009 or 3010.
    virtual void emitSessionEnded(int code) = 0;
    virtual void emitEmptyOnDigestMessage(bool empty) = 0; // NotificationsModel
    virtual void emitFailedOnDigestMessage() = 0;          // NotificationsModel
    virtual void emitNetworkError() = 0;                   // MiscModel::sigNetworkError
};

class RespModel : public Model
{
public:
    // Reply codes that end the session.
    enum SessionCode {
        kSessionExpired = 2003,
        kKickedOut = 2005,
        kPasswordChanged = 3009,
        kAccountDeleted = 3010,
    };
    // libcurl's "could not resolve host": the one transport failure reported as a network error.
    static constexpr int kTransportCannotResolve = 6;

    // True when the reply must be treated as failed. Session-ending codes run their handler
    // for `modelId`, the calling model's id.
    static bool respHasError(ResponseBase response, int modelId);

    static bool onSessionExpired(int modelId);
    static bool onKickedOut(int modelId);
    static bool onPasswordChanged(int modelId);
    static bool onAccountDeleted(int modelId);
    static bool onRequestFailed(int modelId);

    // Installs the reactions of the session handlers (null removes them).
    static void setSessionReactions(std::shared_ptr<SessionReactions> reactions);

private:
    static bool endSession(int code, int modelId);
};
