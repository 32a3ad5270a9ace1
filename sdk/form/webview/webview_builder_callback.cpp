/*
 * Turns a layout tag into a new control, testing the web-view tags first so that they take
 * precedence; the result for another tag is passed on unchanged.
 */
#include "webview_builder_callback.h"

#include "dialog_builder_callback_ex.h"
#include "web_browser_ui.h"
#include "webview_control.h"

WebviewBuilderCallback &WebviewBuilderCallback::Instance()
{
    static WebviewBuilderCallback callback;
    return callback;
}

Tolv_DuiLib::CControlUI *WebviewBuilderCallback::CreateControl(const QString &tag)
{
    if (tag == QLatin1String("WebviewControl"))
        return new CWebviewControl;
    if (tag == QLatin1String("WebBrowser"))
        return new CWebBrowserUI;
    return CDialogBuilderCallbackEx::Instance().CreateControl(tag);
}
