/*
 * Links token requests and the sign-out to the feedback adapter. Both public requests share
 * requestToken and differ only in the signal they hand it, which the completion emits with the
 * token. init configures the adapter and so has to run before a feedback page uses it.
 */
#include "FeedbackTokenModel.h"

#include "FeedbackSdkAdapter.h"

#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "UserResp.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"

#include <spdlog/spdlog.h>

namespace {

// The transport's code for a server name that did not resolve.
constexpr int kHostNotFound = 6;

} // namespace

void FeedbackTokenModel::init()
{
    SPDLOG_INFO("[feedback-sdk] FeedbackTokenModel::init - initializing SDK");
    FeedbackSdkAdapter::instance().initSdk();
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        // With the model as context object, the connection ends when the model is destroyed.
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, [] {
            SPDLOG_INFO("[feedback-sdk] User logged out, clearing SDK token");
            FeedbackSdkAdapter::instance().clearToken();
        });
    }
}

void FeedbackTokenModel::getFeedbackUpdateToken()
{
    requestToken(&FeedbackTokenModel::sigGetFeedbackToken);
}

void FeedbackTokenModel::gotoFeedbacklist()
{
    requestToken(&FeedbackTokenModel::sigGotoFeedbackList);
}

void FeedbackTokenModel::requestToken(void (FeedbackTokenModel::*done)(QByteArray token))
{
    LogicRequest().getFeedbackToken([weak = weakSelf(this), done](FeedbackTokenResp response) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (response.code == kHostNotFound) {
            SPDLOG_INFO("Http request error.");
            if (const auto misc = ModelProvider::getModel<MiscModel>())
                emit misc->sigNetworkError();
        }
        // Emitted after a failure as well, so that the asker gets an answer; a network error has
        // already been signalled by then.
        emit (self.get()->*done)(QByteArray::fromStdString(response.data.token));
    });
}
