// The log lines every web view writes for the engine's load events.
#pragma once

#include <QString>

#include <spdlog/spdlog.h>

namespace LoadEventLog {

inline void loadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward)
{
    SPDLOG_INFO("[cef] onLoadingStateChanged, browserId {}, isLoading {}, canGoBack {}, "
                "canGoForward {}",
                browserId, isLoading, canGoBack, canGoForward);
}

inline void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode)
{
    SPDLOG_INFO("[cef] onLoadEnd, browserId {}, frameId {}, isMainFrame {}, http status code {}",
                browserId, frameId, isMainFrame, httpStatusCode);
}

inline void loadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                      const QString &errorMsg, const QString &failedUrl)
{
    SPDLOG_WARN("[cef] onLoadError, browserId {}, frameId {}, isMainFrame {}, error code {}, "
                "error msg {}, failed url {}",
                browserId, frameId, isMainFrame, errorCode, errorMsg.toStdString(),
                failedUrl.toStdString());
}

} // namespace LoadEventLog
