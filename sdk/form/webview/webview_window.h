// CWebViewWindow: the pop-up window that holds the helper's browser under a 38-pixel top bar
// with a close button ("layout/webview_cef.xml"). Its end reaches its controller.
#pragma once

#include "base_form.h"

#include <string>

class CWebviewControl;
class WebViewHelper;

class CWebViewWindow : public BaseForm
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // From the window's final message; the delegate may delete the window.
        virtual void OnWebViewWindowClosed() = 0;
    };

    // A requested width or height of 0 or less keeps the layout's size.
    CWebViewWindow(Delegate *controller, WebViewHelper *helper, std::string url, int width,
                   int height);

    QString GetWindowClassName() const override { return QStringLiteral("TolvCWebViewWindow"); }
    QString GetLayoutFile() const override { return QStringLiteral("layout/webview_cef.xml"); }
    void InitWindow() override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    CWebviewControl *GetContent() const { return m_content; }

private:
    Delegate *m_controller;
    WebViewHelper *m_helper;
    std::string m_url;
    int m_width;
    int m_height;
    CWebviewControl *m_content = nullptr;
};
