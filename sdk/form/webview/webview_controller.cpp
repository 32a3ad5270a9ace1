/*
 * Connects an owning form to the shared web helper and manages one pop-up window at a time.
 * CreateWebView registers callbacks that forward to the delegate, and OpenUrl creates the window
 * or reuses the open one. When the window reports that it has closed, it is dropped, so the next
 * OpenUrl builds a new one.
 */
#include "webview_controller.h"

#include "hardware_info.h"
#include "init_parameters.h"
#include "qlog.h"
#include "tolv_request.h"
#include "webview_source.h"
#include "webview_support.h"

#include <QWidget>

namespace {

// The pop-up window with border and system menu, dialog frame and thick frame.
constexpr std::uint32_t kPopupWindowStyle = 0x80000000u | 0x00800000u | 0x00080000u
                                            | Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_CLIPSIBLINGS
                                            | Tolv_DuiLib::WS_CLIPCHILDREN | 0x00400000u
                                            | Tolv_DuiLib::WS_THICKFRAME;
constexpr std::uint32_t kWindowEdge = 0x00000100u;

bool IsVisibleWindow(Tolv_DuiLib::WindowHandle hwnd)
{
    const QWidget *widget = Tolv_DuiLib::CWindowWnd::WidgetFromHandle(hwnd);
    return widget && widget->isVisible();
}

} // namespace

CWebViewController::~CWebViewController()
{
    // The registered callbacks capture this object, so they are withdrawn before it goes away.
    WebViewSupport::Instance().ClearHandlers(this);
    delete m_window;
}

bool CWebViewController::CreateWebView(Tolv_DuiLib::WindowHandle owner, Delegate *delegate)
{
    // Once ready, a further call ignores its arguments and keeps the first owner and delegate;
    // after a failed attempt the new ones replace them.
    if (m_ready)
        return true;
    m_owner = owner;
    m_delegate = delegate;
    WebViewSupport &support = WebViewSupport::Instance();
    m_ready = support.Init();
    support.SetHandlers(
        this,
        [this](const std::string &json, const std::string &origin) {
            if (m_delegate)
                m_delegate->OnWebviewNotifyNative(json, origin);
        },
        [this] {
            if (m_delegate)
                m_delegate->OnWebviewClose();
        });
    return m_ready;
}

void CWebViewController::OpenUrl(const std::string &url, int width, int height)
{
    qbase::LogPrintHooked(14, webview_log::kController, __LINE__, "webview open url: %s",
                          MaskSensitiveFields(url).c_str());
    WebViewHelper *helper = WebViewSupport::Instance().Helper();
    // For an open window the width and height are ignored, and without a helper it is only shown
    // again.
    if (m_window) {
        if (helper)
            helper->LoadUrl(url);
    } else {
        EnumMonitors();
        m_window = new CWebViewWindow(this, helper, url, width, height);
        // An owner that no longer has a widget, or is hidden, is replaced by the parent window of
        // the init parameters.
        const Tolv_DuiLib::WindowHandle parent
            = IsVisibleWindow(m_owner) ? m_owner : GetInitParameters().parent_window;
        m_window->Create(parent, QStringLiteral("CWebViewWindow"), kPopupWindowStyle, kWindowEdge);
        m_window->CenterWindow();
    }
    m_window->ShowDisablingOwner(false, true);
}

void CWebViewController::CloseWindow()
{
    if (m_window)
        m_window->CloseForm(1);
}

void CWebViewController::ClearBrowserData()
{
    if (WebViewHelper *helper = WebViewSupport::Instance().Helper())
        helper->ClearBrowserData();
}

void CWebViewController::OnWebViewWindowClosed()
{
    // The member is cleared and the window deleted before the delegate hears of it, so a delegate
    // that calls OpenUrl from OnWebviewClose gets a new window. Pointers obtained from GetWindow
    // are invalid from here on.
    CWebViewWindow *window = m_window;
    m_window = nullptr;
    delete window;
    if (m_delegate)
        m_delegate->OnWebviewClose();
}
