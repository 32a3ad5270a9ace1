// WebViewSupport: the library's side of the web-view helper library, one per process. It loads
// and initialises the helper once, keeps the helper object, and dispatches the page bridge's
// calls: openBrowser to the system browser, client_log to analytics, the page's notifications and
// its close request to the handlers of the controller that created the browser last.
//
// The helper calls the page-load callback and the bridge handler on a thread of its own; the
// handlers and the bridge script run on the UI thread (posted through the core).
#pragma once

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The helper object and the helper's entry points; windows and controls keep plain pointers.
class WebViewHelper
{
public:
    struct Api;
    WebViewHelper(std::shared_ptr<const Api> api, void *handle);
    // Releases the helper object (TolvWebviewSupport_Destroy).
    ~WebViewHelper();
    WebViewHelper(const WebViewHelper &) = delete;
    WebViewHelper &operator=(const WebViewHelper &) = delete;

    // `parent` is the native id of the window that holds the browser.
    void CreateWebviewAsChild(std::uint64_t parent, const QRect &rect, const std::string &url);
    void LoadUrl(const std::string &url);
    void Resize(const QRect &rect);
    void ExecuteJavaScript(const std::string &script);
    void ClearBrowserData();

private:
    std::shared_ptr<const Api> m_api;
    void *m_handle;
};

class WebViewSupport
{
public:
    // A page's notification (JSON text) and the origin of the page that sent it.
    using NotifyNativeHandler
        = std::function<void(const std::string &json, const std::string &origin)>;
    using CloseHandler = std::function<void()>;

    // The helper library's file in the account library's folder.
    static constexpr const char kLibrary[] = "libwebview_support_helper.so";
    static constexpr const char kRequiredVersion[] = "2.4.0"; // bridge calls carry their origin

    static WebViewSupport &Instance();

    // Loads and initialises the helper; true at once when the helper object exists. A failure
    // after the object was made keeps it, so the next call is true.
    bool Init();
    // Entry points that Init uses instead of the helper library's (a browser host of the tests);
    // set before the first Init.
    void SetEntryPoints(std::shared_ptr<const WebViewHelper::Api> api);
    // The helper object; null before Init made one.
    WebViewHelper *Helper() const { return m_helper.get(); }
    // UI thread: the handlers of the controller that created the browser last (`owner`).
    void SetHandlers(const void *owner, NotifyNativeHandler notify, CloseHandler close);
    // UI thread: forgets the handlers when `owner` set them last.
    void ClearHandlers(const void *owner);

    // The bridge handler (any thread): `name` must be the library's handler name; `origin` is
    // that of the page that sent the call, as the helper saw it.
    static void OnJsBridgeCall(const char *name, const char *param, const char *origin);
    // A bridge call of a page of `origin` (any thread).
    static void OnPageMessage(const std::string &origin, const char *name, const char *param);

private:
    WebViewSupport() = default;
    ~WebViewSupport() = default;

    static void OnPageLoad(bool loading);
    static std::shared_ptr<const WebViewHelper::Api> LoadEntryPoints();
    void OnOpenBrowser(const std::string &url);
    void OnNotifyNative(const std::string &request, const std::string &origin);
    void OnCloseWebView();
    // The extension JSON: the browser profile's channel name, the trusted origins and CA file.
    static std::string ExtensionJson();

    std::shared_ptr<const WebViewHelper::Api> m_entryPoints;
    std::shared_ptr<WebViewHelper> m_helper;
    const void *m_owner = nullptr; // UI thread
    NotifyNativeHandler m_notify;  // UI thread
    CloseHandler m_close;          // UI thread
};

// A page's text as the log may hold it: JSON with its sensitive members masked; any other text as
// its length only.
std::string BridgeTextForLog(const std::string &text);

// The game's "GAME_PROCESS_SUFFIX" (ApiCallBack slot 29), up to its first zero byte.
std::string GetGameProcessSuffix();
