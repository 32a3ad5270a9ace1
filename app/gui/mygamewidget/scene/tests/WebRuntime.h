// The web engine's context for one test case, as the client makes it at start (its bridge
// object, a cache folder in the case's home). Made after the fixture's models; the web views
// must be gone before it is.
#pragma once

#include "QCefConfig.h"

#include <memory>

class QCefContext;

class WebRuntime
{
public:
    WebRuntime();
    ~WebRuntime();

private:
    QCefConfig m_config;
    std::unique_ptr<QCefContext> m_context;
};
