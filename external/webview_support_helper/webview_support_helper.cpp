#include "webview_support_helper.h"

#include "helper_view.h"

#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>

#include <cstring>

namespace {

HelperSupport *Helper(void *handle)
{
    return static_cast<HelperSupport *>(handle);
}

QRect ToRect(const WebviewRect *rect)
{
    return rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                : QRect();
}

QUrl ToUrl(const char *url)
{
    return QUrl(QString::fromUtf8(url ? url : ""));
}

} // namespace

bool CheckTolvWebviewHelperSupportVersion(const char *required)
{
    const QVersionNumber asked
        = QVersionNumber::fromString(QString::fromUtf8(required ? required : ""));
    return !asked.isNull()
           && QVersionNumber::fromString(QStringLiteral(WEBVIEW_HELPER_VERSION)) >= asked;
}

void *CreateTolvWebviewHelperSupport()
{
    return new HelperSupport;
}

void TolvWebviewSupport_SetMWSConfigsExtensionJson(void *handle, const char *json)
{
    if (handle)
        Helper(handle)->SetExtensionJson(QByteArray(json ? json : ""));
}

bool TolvWebviewSupport_Initialize(void *handle, int /*mode*/, const void *settings)
{
    if (!handle)
        return false;
    float scale = 1.0f;
    if (settings)
        std::memcpy(&scale, static_cast<const char *>(settings) + kWebviewSettingsScaleOffset,
                    sizeof scale);
    return Helper(handle)->Initialize(scale);
}

bool TolvWebviewSupport_RegisterCallbacks(void *handle, const WebviewCallbacks *callbacks)
{
    if (!handle || !callbacks)
        return false;
    Helper(handle)->SetPageLoadCallback(callbacks->pageLoad);
    return true;
}

bool TolvWebviewSupport_RegisterJsBridgeHandlers(void *handle, WebviewJsBridgeHandler handler,
                                                 const char *const *names, int count)
{
    if (!handle || !handler || (count > 0 && !names))
        return false;
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromUtf8(names[i] ? names[i] : "");
    Helper(handle)->SetBridgeHandler(handler, list);
    return true;
}

void TolvWebviewSupport_CreateWebviewAsChild(void *handle, std::uint64_t parent,
                                             const WebviewRect *rect, const char *url, bool)
{
    if (handle)
        Helper(handle)->CreateChild(parent, ToRect(rect), ToUrl(url));
}

void TolvWebviewSupport_LoadUrl(void *handle, const char *url)
{
    if (handle)
        Helper(handle)->LoadUrl(ToUrl(url));
}

void TolvWebviewSupport_Resize(void *handle, const WebviewRect *rect)
{
    if (handle)
        Helper(handle)->Resize(ToRect(rect));
}

void TolvWebviewSupport_ExecuteJavaScript(void *handle, const char *script)
{
    if (handle)
        Helper(handle)->ExecuteJavaScript(QString::fromUtf8(script ? script : ""));
}

void TolvWebviewSupport_ClearBrowserData(void *handle)
{
    if (handle)
        Helper(handle)->ClearBrowserData();
}

void TolvWebviewSupport_Destroy(void *handle)
{
    delete Helper(handle);
}
