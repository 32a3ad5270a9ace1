#include "FeedbackTokenModel.h"

#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "UserResp.h"
#include "WeakSelf.h"

#include <spdlog/spdlog.h>

namespace {

// The transport's code for a server name that did not resolve.
constexpr int kHostNotFound = 6;

} // namespace

void FeedbackTokenModel::init()
{
    SPDLOG_INFO("[feedback-sdk] FeedbackTokenModel::init - initializing SDK");
}

void FeedbackTokenModel::getFeedbackUpdateToken()
{
    LogicRequest().getFeedbackToken([weak = weakSelf(this)](FeedbackTokenResp response) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (response.code == kHostNotFound) {
            SPDLOG_INFO("Http request error.");
            if (const auto misc = ModelProvider::getModel<MiscModel>())
                emit misc->sigNetworkError();
        }
        emit self->sigGetFeedbackToken(QByteArray::fromStdString(response.data.token));
    });
}
