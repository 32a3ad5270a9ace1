// The web-view helper's exported functions, as libtolv binds them by name. Texts are UTF-8 and
// zero-terminated; "handle" is the object CreateTolvWebviewHelperSupport returns.
//
// Extension JSON members: "cache_path_channel_name" (the browser profile, stored under
// $XDG_DATA_HOME/Orlimar/Tolv/webview/<name>), "trusted_origins" (array of "scheme://host[:port]":
// only pages of these origins get window.mwsInvoke and reach the bridge handler) and "ca_file"
// (a certificate error is accepted only for a chain that verifies up to this PEM file).
//
// The page-load callback (true when a load starts, false when it ends) and the bridge handler
// are called on the helper's own thread. The bridge handler gets, beside the handler name and its
// parameter, the origin ("scheme://host:port") of the page that sent the call.
#pragma once

#include <cstdint>

#define WEBVIEW_HELPER_EXPORT extern "C" __attribute__((visibility("default")))

using WebviewPageLoadCallback = void (*)(bool loading);
using WebviewJsBridgeHandler = void (*)(const char *name, const char *param, const char *origin);

struct WebviewRect
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The callback record: the page-load callback, an empty entry and two callbacks that the helper
// never calls.
struct WebviewCallbacks
{
    WebviewPageLoadCallback pageLoad;
    void *reserved;
    void (*unused1)();
    void (*unused2)();
};

// The settings record of Initialize: 284 bytes; bytes 24-27 hold the UI scale as a float.
constexpr int kWebviewSettingsSize = 284;
constexpr int kWebviewSettingsScaleOffset = 24;

WEBVIEW_HELPER_EXPORT bool CheckTolvWebviewHelperSupportVersion(const char *required);
WEBVIEW_HELPER_EXPORT void *CreateTolvWebviewHelperSupport();
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_SetMWSConfigsExtensionJson(void *handle,
                                                                         const char *json);
WEBVIEW_HELPER_EXPORT bool TolvWebviewSupport_Initialize(void *handle, int mode,
                                                         const void *settings);
WEBVIEW_HELPER_EXPORT bool TolvWebviewSupport_RegisterCallbacks(void *handle,
                                                                const WebviewCallbacks *callbacks);
WEBVIEW_HELPER_EXPORT bool
TolvWebviewSupport_RegisterJsBridgeHandlers(void *handle, WebviewJsBridgeHandler handler,
                                            const char *const *names, int count);
// `parent` is the native window id (QWidget::winId) of a widget of this process.
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_CreateWebviewAsChild(void *handle,
                                                                   std::uint64_t parent,
                                                                   const WebviewRect *rect,
                                                                   const char *url, bool flag);
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_LoadUrl(void *handle, const char *url);
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_Resize(void *handle, const WebviewRect *rect);
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_ExecuteJavaScript(void *handle, const char *script);
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_ClearBrowserData(void *handle);
WEBVIEW_HELPER_EXPORT void TolvWebviewSupport_Destroy(void *handle);
