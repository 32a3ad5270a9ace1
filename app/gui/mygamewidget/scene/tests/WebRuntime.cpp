#include "WebRuntime.h"

#include "QCefContext.h"

#include <QApplication>
#include <QDir>

WebRuntime::WebRuntime()
{
    m_config.setBridgeObjectName(QStringLiteral("CallBridge"));
    m_config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
    m_context = std::make_unique<QCefContext>(qApp, 0, nullptr, &m_config);
}

WebRuntime::~WebRuntime() = default;
