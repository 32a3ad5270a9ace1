// CWebViewController: what a form owns to show pages in the helper's browser. It makes the helper
// ready once, opens its pop-up window on the first page and loads later pages into it, and
// hands the page's notifications and close requests to its delegate.
#pragma once

#include "webview_window.h"

#include <memory>
#include <string>

class CWebViewController : public CWebViewWindow::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The page of `origin` ("scheme://host:port") sent a notification (JSON text).
        virtual void OnWebviewNotifyNative(const std::string &json, const std::string &origin) = 0;
        // The page asked to be closed, or the pop-up window closed.
        virtual void OnWebviewClose() = 0;
    };

    CWebViewController() = default;
    // Deletes the window object when there is one.
    ~CWebViewController() override;

    // True at once when ready. Otherwise keeps both, becomes ready when the helper initialises,
    // and takes the helper's handlers in either case. `delegate` may be null.
    bool CreateWebView(Tolv_DuiLib::WindowHandle owner, Delegate *delegate);
    // Opens `url` (UTF-8) in a new pop-up window with the given client size, or loads it into
    // the open one; the window is shown in both cases.
    void OpenUrl(const std::string &url, int width, int height);
    // Closes the open window with code 1.
    void CloseWindow();
    // Clears the helper's stored data when the helper object exists.
    static void ClearBrowserData();

    void OnWebViewWindowClosed() override;

    CWebViewWindow *GetWindow() const { return m_window; }
    bool IsReady() const { return m_ready; }

private:
    Tolv_DuiLib::WindowHandle m_owner = 0;
    Delegate *m_delegate = nullptr;
    bool m_ready = false;
    CWebViewWindow *m_window = nullptr;
};
