#include "FeedbackSdkAdapter.h"

#include <spdlog/spdlog.h>

FeedbackSdkAdapter &FeedbackSdkAdapter::instance()
{
    static FeedbackSdkAdapter adapter;
    return adapter;
}

FeedbackSdkAdapter::FeedbackSdkAdapter()
{
    m_worker.setMaxThreadCount(1);
}

void FeedbackSdkAdapter::dispatchOnWorker(std::string message)
{
    m_worker.start([message = std::move(message)] {
        SPDLOG_INFO("[feedback-sdk] dispatchOnWorker, message of {} bytes", message.size());
    });
}

void FeedbackSdkAdapter::waitForWorker()
{
    m_worker.waitForDone();
}
