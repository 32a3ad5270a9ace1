#include "JsErrorReload.h"

#include "JsLoadError.h"

JsErrorReload::JsErrorReload(Reload reload, Exhausted exhausted, QObject *parent)
    : QObject(parent)
    , m_reload(std::move(reload))
    , m_exhausted(std::move(exhausted))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &JsErrorReload::onTimeout);
}

bool JsErrorReload::isJsLoadError(const QString &message, int level)
{
    return !jsLoadErrorPattern(message, level).isEmpty();
}

void JsErrorReload::onLoadStart()
{
    if (m_ownReloadPending) {
        m_ownReloadPending = false;
        return;
    }
    // The page loads anew anyway: an error of the document it replaces asks for no reload.
    m_timer.stop();
    m_retryCount = 0;
}

void JsErrorReload::onConsoleMessage(const QString &message, int level)
{
    if (!isJsLoadError(message, level))
        return;
    if (m_retryCount >= kMaxRetries) {
        if (m_exhausted)
            m_exhausted();
        return;
    }
    m_timer.start();
}

void JsErrorReload::onTimeout()
{
    if (m_retryCount >= kMaxRetries)
        return;
    ++m_retryCount;
    m_ownReloadPending = true;
    m_reload(m_retryCount);
}
