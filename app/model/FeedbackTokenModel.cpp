#include "FeedbackTokenModel.h"

#include <spdlog/spdlog.h>

void FeedbackTokenModel::init()
{
    SPDLOG_INFO("[feedback-sdk] FeedbackTokenModel::init - initializing SDK");
}
