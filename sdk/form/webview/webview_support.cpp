/*
 * Binds the helper library's C entry points to C++ calls and routes what a page sends back to the
 * code that handles it. Init resolves and checks the entry points, creates the handle, then
 * configures it, initialises it and registers the callbacks, in that order. Page calls enter at
 * OnJsBridgeCall, are sorted by handler name and "methodId" in OnPageMessage, and end in the
 * system browser, the analytics record or a stored handler. The handlers and the bridge script are
 * posted to the UI thread, which lets the handler members do without a lock.
 */
#include "webview_support.h"

#include "delay_loaded_dll.h"
#include "library_constants.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_imp.h"
#include "tolv_interface.h"
#include "tolv_request.h"
#include "trusted_pages.h"
#include "webview_helper_api.h"
#include "webview_source.h"

#include <json/value.h>

#include <array>
#include <cstring>

namespace {

using webview_helper::Callbacks;
using webview_helper::HelperRect;
using webview_log::kWebViewSupport;

// Fills the two callback slots this library has no work for, so the helper finds a callable
// function there.
void DoNothing() {}

HelperRect ToHelperRect(const QRect &rect)
{
    // The edges are computed from the size because QRect::right() is left + width - 1: QRect(10,
    // 20, 300, 200) must give {10, 20, 310, 220}, while right() would give 309.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// A task the core does not accept is logged and dropped; it is not run on the calling thread,
// because the tasks read UI-thread state.
void PostToUi(std::function<void()> task)
{
    if (!CTolvImp::GetInstance().PostToUiThread(std::move(task)))
        qbase::LogPrintHooked(8, kWebViewSupport, __LINE__, "web view call dropped: no UI thread");
}

} // namespace

// Takes over `handle` and shares the table, so `destroy` can still be called when the loader has
// let go of its own reference.
WebViewHelper::WebViewHelper(std::shared_ptr<const Api> api, void *handle)
    : m_api(std::move(api))
    , m_handle(handle)
{}

WebViewHelper::~WebViewHelper()
{
    m_api->destroy(m_handle);
}

void WebViewHelper::CreateWebviewAsChild(std::uint64_t parent, const QRect &rect,
                                         const std::string &url)
{
    // The rectangle and the text are passed as pointers that this side keeps valid until the call
    // returns.
    const HelperRect place = ToHelperRect(rect);
    m_api->createChild(m_handle, parent, &place, url.c_str(), false);
}

void WebViewHelper::LoadUrl(const std::string &url)
{
    m_api->loadUrl(m_handle, url.c_str());
}

void WebViewHelper::Resize(const QRect &rect)
{
    const HelperRect place = ToHelperRect(rect);
    m_api->resize(m_handle, &place);
}

void WebViewHelper::ExecuteJavaScript(const std::string &script)
{
    m_api->executeJavaScript(m_handle, script.c_str());
}

void WebViewHelper::ClearBrowserData()
{
    m_api->clearBrowserData(m_handle);
}

WebViewSupport &WebViewSupport::Instance()
{
    // A function-local static is initialised once even when threads race for it, which matters
    // because bridge calls arrive on the helper's thread.
    static WebViewSupport support;
    return support;
}

std::string BridgeTextForLog(const std::string &text)
{
    Json::Value value;
    // Members can be masked only in text that parses; a 5-byte text that does not is logged as "<5
    // bytes>".
    if (!ParseJson(text, value))
        return "<" + std::to_string(text.size()) + " bytes>";
    return MaskSensitiveFields(text);
}

std::string GetGameProcessSuffix()
{
    // The zeroed buffer has one byte more than the size given to the game, so a full 1023-byte
    // value still ends in a zero. Without a callback the buffer stays zero and the result is
    // empty.
    std::array<char, 1024> buffer{};
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->getGameConfigValue("GAME_PROCESS_SUFFIX", buffer.data(), 1023);
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

std::string WebViewSupport::ExtensionJson()
{
    const std::string suffix = GetGameProcessSuffix();
    Json::Value extension(Json::objectValue);
    // An empty suffix gives "tolv" and the suffix "2" gives "tolv_2", so game processes with
    // different suffixes get different channel names.
    extension["cache_path_channel_name"] = suffix.empty() ? "tolv" : "tolv_" + suffix;
    Json::Value origins(Json::arrayValue);
    for (const QString &origin : TrustedPages::Origins())
        origins.append(origin.toStdString());
    extension["trusted_origins"] = origins;
    extension["ca_file"] = TrustedPages::CaFile().toStdString();
    return JsonToString(extension);
}

std::shared_ptr<const WebViewHelper::Api> WebViewSupport::LoadEntryPoints()
{
    // The names below and `targets` are matched by position alone. A new entry point needs its
    // name and its target at the same index, or calls would go through a pointer of the wrong
    // type.
    std::vector<void *> entries;
    if (!DelayLoadedDll::LoadAllImports(
            kLibrary,
            {"CheckTolvWebviewHelperSupportVersion", "CreateTolvWebviewHelperSupport",
             "TolvWebviewSupport_SetMWSConfigsExtensionJson", "TolvWebviewSupport_Initialize",
             "TolvWebviewSupport_RegisterCallbacks", "TolvWebviewSupport_RegisterJsBridgeHandlers",
             "TolvWebviewSupport_CreateWebviewAsChild", "TolvWebviewSupport_LoadUrl",
             "TolvWebviewSupport_Resize", "TolvWebviewSupport_ExecuteJavaScript",
             "TolvWebviewSupport_ClearBrowserData", "TolvWebviewSupport_Destroy"},
            entries)) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__, "load webview_support_helper.dll fail");
        return nullptr;
    }
    auto api = std::make_shared<WebViewHelper::Api>();
    void **targets[] = {reinterpret_cast<void **>(&api->checkVersion),
                        reinterpret_cast<void **>(&api->create),
                        reinterpret_cast<void **>(&api->setExtensionJson),
                        reinterpret_cast<void **>(&api->initialize),
                        reinterpret_cast<void **>(&api->registerCallbacks),
                        reinterpret_cast<void **>(&api->registerHandlers),
                        reinterpret_cast<void **>(&api->createChild),
                        reinterpret_cast<void **>(&api->loadUrl),
                        reinterpret_cast<void **>(&api->resize),
                        reinterpret_cast<void **>(&api->executeJavaScript),
                        reinterpret_cast<void **>(&api->clearBrowserData),
                        reinterpret_cast<void **>(&api->destroy)};
    for (std::size_t i = 0; i < entries.size(); ++i)
        *targets[i] = entries[i];
    return api;
}

void WebViewSupport::SetEntryPoints(std::shared_ptr<const WebViewHelper::Api> api)
{
    m_entryPoints = std::move(api);
}

bool WebViewSupport::Init()
{
    if (m_helper)
        return true;
    std::shared_ptr<const WebViewHelper::Api> api
        = m_entryPoints ? m_entryPoints : LoadEntryPoints();
    if (!api)
        return false;
    // Checked before `create`, so a refused version leaves no handle to release.
    if (!api->checkVersion(kRequiredVersion)) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "CheckTolvWebviewHelperSupportVersion() fail");
        return false;
    }
    void *handle = api->create();
    if (!handle) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "CreateTolvWebviewHelperSupport() fail");
        return false;
    }
    // The wrapper takes the handle before the remaining steps, so its destructor releases it
    // whatever they return.
    m_helper = std::make_shared<WebViewHelper>(api, handle);

    // The settings are a raw block of 284 bytes, zero except for the display scale in bytes 24 to
    // 27: 96 DPI gives 1.0, 144 DPI gives 1.5. memcpy writes the float without relying on the byte
    // array's alignment.
    std::array<unsigned char, 284> settings{};
    const float scale = float(CTolvImp::GetInstance().GetDpi()) / 96.0f;
    std::memcpy(settings.data() + 24, &scale, sizeof scale);
    api->setExtensionJson(handle, ExtensionJson().c_str());
    if (!api->initialize(handle, 2, settings.data())) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "TolvWebviewSupportHelper Initialize() fail");
        return false;
    }
    // The callback types carry no context argument, so static functions are registered and find
    // the object through Instance().
    const Callbacks callbacks{&WebViewSupport::OnPageLoad, nullptr, &DoNothing, &DoNothing};
    if (!api->registerCallbacks(handle, &callbacks)) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "TolvWebviewSupportHelper RegisterCallbacks() fail");
        return false;
    }
    if (!api->registerHandlers(handle, &WebViewSupport::OnJsBridgeCall,
                               TolvConstants::kNativeHandlerNames.data(),
                               int(TolvConstants::kNativeHandlerNames.size()))) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "TolvWebviewSupportHelper RegisterJsBridgeHandlers() fail");
        return false;
    }
    return true;
}

// Replaces the owner and both handlers together, so m_owner always names the one whose handlers
// are stored.
void WebViewSupport::SetHandlers(const void *owner, NotifyNativeHandler notify, CloseHandler close)
{
    m_owner = owner;
    m_notify = std::move(notify);
    m_close = std::move(close);
}

void WebViewSupport::ClearHandlers(const void *owner)
{
    // Compared by address and not dereferenced. If A set its handlers and B set its own later, A's
    // clearing leaves B's in place.
    if (owner == m_owner)
        SetHandlers(nullptr, {}, {});
}

void WebViewSupport::OnPageLoad(bool loading)
{
    // The bridge script is injected once loading has ended. The task looks the helper up when it
    // runs instead of carrying a pointer from the helper's thread.
    if (loading)
        return;
    PostToUi([] {
        const std::string script = TolvConstants::HelperBridgeScript();
        if (WebViewHelper *helper = Instance().Helper(); helper && !script.empty())
            helper->ExecuteJavaScript(script);
    });
}

void WebViewSupport::OnJsBridgeCall(const char *name, const char *param, const char *origin)
{
    // A std::string must not be built from a null pointer, so a null origin becomes an empty one;
    // the other two pointers are checked in OnPageMessage.
    OnPageMessage(origin ? origin : "", name, param);
}

void WebViewSupport::OnPageMessage(const std::string &origin, const char *name, const char *param)
{
    const std::string handler = name ? name : "";
    // Just the first registered name is accepted; a null name has become an empty string and is
    // refused here too.
    if (handler != TolvConstants::kNativeHandlerNames[0]) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__, "onJsBridgeCall refused, name:%s",
                              handler.c_str());
        return;
    }
    const std::string text = param ? param : "";
    // Logged ahead of the null check, so a call without a parameter still leaves a trace.
    qbase::LogPrintHooked(14, kWebViewSupport, __LINE__, "onJsBridgeCall, name:%s, param:%s",
                          handler.c_str(), BridgeTextForLog(text).c_str());
    if (!param)
        return;
    Json::Value message;
    // The object check must come before the lookups by key below, which JsonCpp does not allow on
    // arrays, numbers or strings.
    if (!ParseJson(text, message) || !message.isObject()) {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "onJsBridgeCall, param json parese fail, param:%s",
                              BridgeTextForLog(text).c_str());
        return;
    }
    const Json::Value &id = message["methodId"];
    // A missing or non-string id becomes an empty string, matches no branch and ends in the "not
    // support" log.
    const std::string method = id.isString() ? id.asString() : std::string();
    WebViewSupport &support = Instance();
    if (method == "openBrowser") {
        const Json::Value &request = message["reqData"];
        // A request that is not an object, or has no string "webURL", yields an empty address,
        // which OnOpenBrowser ignores.
        const Json::Value &url
            = request.isObject() ? request["webURL"] : Json::Value::nullSingleton();
        support.OnOpenBrowser(url.isString() ? url.asString() : std::string());
    } else if (method == "tiskelwebview_notify_native") {
        // Tested with isMember because operator[] on a non-const value would insert a null
        // "reqData" and hide its absence.
        if (!message.isMember("reqData")) {
            qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                                  "jsCallNotifyNative not exist reqData");
            return;
        }
        support.OnNotifyNative(JsonToString(message["reqData"]), origin);
    } else if (method == "closeWebView") {
        support.OnCloseWebView();
    } else {
        qbase::LogPrintHooked(6, kWebViewSupport, __LINE__,
                              "onJsBridgeCall not support methodid: %s", method.c_str());
    }
}

// Runs on the thread of the bridge call, as it needs none of the UI-thread handlers.
void WebViewSupport::OnOpenBrowser(const std::string &url)
{
    if (url.empty())
        return;
    qbase::LogPrintHooked(8, kWebViewSupport, __LINE__, "open web by browser, url:%s",
                          MaskSensitiveFields(url).c_str());
    SafeOpenUrl(Utf8ToWString(url), 1);
}

// `request` has a "methodId" of its own, inside the outer one:
// {"methodId":"client_log","body":{"a":1}} records {"a":1} and stops here, while another id, or
// text that is not an object, goes to the notify handler unchanged.
void WebViewSupport::OnNotifyNative(const std::string &request, const std::string &origin)
{
    Json::Value data;
    ParseJson(request, data);
    const Json::Value &id = data.isObject() ? data["methodId"] : Json::Value::nullSingleton();
    if (id.isString() && id.asString() == "client_log") {
        MCountImpl::GetInstance().RecordRawInfo(JsonToString(data["body"]));
        return;
    }
    // The strings are captured by value because the task may run after this call has returned.
    PostToUi([request, origin] {
        // The handler is copied first, so it may replace or clear m_notify while it runs without
        // destroying the function being executed.
        if (const NotifyNativeHandler notify = Instance().m_notify)
            notify(request, origin);
    });
}

void WebViewSupport::OnCloseWebView()
{
    qbase::LogPrintHooked(8, kWebViewSupport, __LINE__, "js call webview close");
    PostToUi([] {
        // Copied for the same reason: closing may well lead to ClearHandlers.
        if (const CloseHandler close = Instance().m_close)
            close();
    });
}
