#include "FeedbackSdkAdapter.h"

#include "Runner.h"

#include <spdlog/spdlog.h>

#include <exception>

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

void FeedbackSdkAdapter::setCefView(QObject *view)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_view = view;
}

void FeedbackSdkAdapter::clearCefView()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_view = nullptr;
}

QObject *FeedbackSdkAdapter::cefView() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_view;
}

void FeedbackSdkAdapter::setUrlBuilder(UrlBuilder builder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_builder = std::move(builder);
}

void FeedbackSdkAdapter::buildUrlAsync(int page, std::function<void(QString url)> callback,
                                       Params params)
{
    SPDLOG_INFO("[feedback-sdk] buildUrlAsync called");
    Runner::runInThreadPool([this, page, callback = std::move(callback),
                             params = std::move(params)]() mutable {
        QString url;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            try {
                if (m_builder)
                    url = m_builder(page, params);
            } catch (const std::exception &error) {
                SPDLOG_ERROR("[feedback-sdk] buildUrlAsync failed for page {}: {}", page,
                             error.what());
                url.clear();
            } catch (...) {
                SPDLOG_ERROR("[feedback-sdk] buildUrlAsync failed for page {}", page);
                url.clear();
            }
        }
        Runner::runInMainThread([callback = std::move(callback), url] {
            if (callback)
                callback(url);
        });
    });
}
