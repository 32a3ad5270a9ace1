/*
 * Stands in for the web-view helper by giving the library a table of functions instead of a
 * browser. Creating a browser or loading an address ends in record(), which keeps the address
 * under a lock. In the other direction, the handler the library registers is kept in a global, and
 * sendBridgeCall() calls it as a page would. Install() must come first, and page calls work only
 * once a web view has registered its handler.
 */
#include "BrowserHostFake.h"

#include "library_constants.h"
#include "webview_helper_api.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using webview_helper::Callbacks;
using webview_helper::HelperRect;

bool Accept(const char *)
{
    return true;
}
void IgnoreText(void *, const char *) {}
bool Initialize(void *, int, const void *)
{
    return true;
}
// Reports success but stores nothing, so the fake raises none of these callbacks.
bool KeepCallbacks(void *, const Callbacks *)
{
    return true;
}
// The library's bridge handler, as the helper is given it.
std::atomic<webview_helper::BridgeFn> g_bridgeHandler{nullptr};

// A later registration replaces the earlier handler, so page calls go to the latest one.
bool KeepHandlers(void *, webview_helper::BridgeFn handler, const char *const *, int)
{
    g_bridgeHandler = handler;
    return true;
}
void IgnoreRect(void *, const HelperRect *) {}
void IgnoreHandle(void *) {}

} // namespace

BrowserHostFake &BrowserHostFake::Install()
{
    // The static is set up once, so repeated calls return the same host and leave the entry points
    // alone. The host isn't deleted, which keeps the handle valid for late calls.
    static BrowserHostFake *host = [] {
        auto api = std::make_shared<WebViewHelper::Api>();
        api->checkVersion = &Accept;
        api->create = &BrowserHostFake::Create;
        api->setExtensionJson = &IgnoreText;
        api->initialize = &Initialize;
        api->registerCallbacks = &KeepCallbacks;
        api->registerHandlers = &KeepHandlers;
        api->createChild = &BrowserHostFake::CreateChild;
        api->loadUrl = &BrowserHostFake::LoadUrl;
        api->resize = &IgnoreRect;
        api->executeJavaScript = &IgnoreText;
        api->clearBrowserData = &IgnoreHandle;
        api->destroy = &IgnoreHandle;
        WebViewSupport::Instance().SetEntryPoints(api);
        return new BrowserHostFake;
    }();
    return *host;
}

// The handle is the one shared host, so the records of all web views end up in one list.
void *BrowserHostFake::Create()
{
    return &Install();
}

void BrowserHostFake::CreateChild(void *handle, std::uint64_t, const HelperRect *, const char *url,
                                  bool)
{
    static_cast<BrowserHostFake *>(handle)->record(url, true);
}

void BrowserHostFake::LoadUrl(void *handle, const char *url)
{
    static_cast<BrowserHostFake *>(handle)->record(url, false);
}

void BrowserHostFake::record(const char *url, bool made)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A null address is recorded as an empty string, because building a std::string from null is
    // undefined.
    m_navigations.emplace_back(url ? url : "");
    if (made)
        ++m_browsers;
}

std::vector<std::string> BrowserHostFake::navigations() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_navigations;
}

int BrowserHostFake::browsersMade() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_browsers;
}

// The bridge handler isn't cleared, so a page can still send calls afterwards.
void BrowserHostFake::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_navigations.clear();
    m_browsers = 0;
}

void BrowserHostFake::sendNotification(const std::string &origin,
                                       const QJsonObject &notification) const
{
    const QJsonObject call{
        {QStringLiteral("methodId"), QStringLiteral("tiskelwebview_notify_native")},
        {QStringLiteral("reqData"), notification}};
    sendBridgeCall(origin, QJsonDocument(call).toJson(QJsonDocument::Compact).toStdString());
}

void BrowserHostFake::sendBridgeCall(const std::string &origin, const std::string &param) const
{
    // Read once, so the check and the call use the same handler even if another thread registers a
    // new one in between. The handler runs on the caller's thread; without one, the test is marked
    // as failed but continues.
    const webview_helper::BridgeFn handler = g_bridgeHandler;
    if (handler)
        handler(TolvConstants::kNativeHandlerNames[0], param.c_str(), origin.c_str());
    else
        ADD_FAILURE() << "no bridge handler registered: no web view was made";
}
