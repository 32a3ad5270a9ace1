// The web-view helper library's entry points as the library binds them, and the two records it
// hands them. WebViewSupport fills the table from the helper library; tests may hand it another.
#pragma once

#include "webview_support.h"

#include <cstdint>

namespace webview_helper {

struct HelperRect
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

using PageLoadFn = void (*)(bool);
using BridgeFn = void (*)(const char *name, const char *param, const char *origin);
using NoArgFn = void (*)();
struct Callbacks
{
    PageLoadFn pageLoad;
    void *empty;
    NoArgFn first;
    NoArgFn second;
};

} // namespace webview_helper

struct WebViewHelper::Api
{
    using HelperRect = webview_helper::HelperRect;
    using Callbacks = webview_helper::Callbacks;
    using BridgeFn = webview_helper::BridgeFn;
    using CheckVersionFn = bool (*)(const char *);
    using CreateFn = void *(*)();
    using SetJsonFn = void (*)(void *, const char *);
    using InitializeFn = bool (*)(void *, int, const void *);
    using RegisterCallbacksFn = bool (*)(void *, const Callbacks *);
    using RegisterHandlersFn = bool (*)(void *, BridgeFn, const char *const *, int);
    using CreateChildFn = void (*)(void *, std::uint64_t, const HelperRect *, const char *, bool);
    using TextFn = void (*)(void *, const char *);
    using RectFn = void (*)(void *, const HelperRect *);
    using HandleFn = void (*)(void *);

    CheckVersionFn checkVersion;
    CreateFn create;
    SetJsonFn setExtensionJson;
    InitializeFn initialize;
    RegisterCallbacksFn registerCallbacks;
    RegisterHandlersFn registerHandlers;
    CreateChildFn createChild;
    TextFn loadUrl;
    RectFn resize;
    TextFn executeJavaScript;
    HandleFn clearBrowserData;
    HandleFn destroy;
};
