/*
 * Fills the config with cache path and trusted origin before building the context from it;
 * declared first, it outlives the context.
 */
#include "TestWebEngine.h"

#include "DevServer.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

TestWebEngine::TestWebEngine(const DevServer &server)
{
    m_config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
    m_config.addTrustedOrigin(QUrl(server.httpsUrl("/", QStringLiteral("127.0.0.1"))));
    m_context = std::make_unique<QCefContext>(qApp, 0, nullptr, &m_config);
}
