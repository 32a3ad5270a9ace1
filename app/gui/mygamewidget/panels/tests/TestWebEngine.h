// The web engine of a served widget test's web views: its cache in the case's home and the local
// server's pages trusted, as the client trusts its own. One at a time; it goes after the case's
// web views (after closeClient).
#pragma once

#include "QCefConfig.h"
#include "QCefContext.h"

#include <memory>

class DevServer;

class TestWebEngine
{
public:
    explicit TestWebEngine(const DevServer &server);

private:
    QCefConfig m_config;
    std::unique_ptr<QCefContext> m_context;
};
