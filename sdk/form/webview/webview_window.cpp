/*
 * Hosts the helper's browser as a child of this window, placed over the layout's content control,
 * and reports the window's end to the controller.
 */
#include "webview_window.h"

#include "hardware_info.h"
#include "webview_control.h"
#include "webview_support.h"

#include <QWidget>

CWebViewWindow::CWebViewWindow(Delegate *controller, WebViewHelper *helper, std::string url,
                               int width, int height)
    : m_controller(controller)
    , m_helper(helper)
    , m_url(std::move(url))
    , m_width(width)
    , m_height(height)
{}

void CWebViewWindow::InitWindow()
{
    m_content
        = dynamic_cast<CWebviewControl *>(m_pm.FindControl(QStringLiteral("webview_content")));
    if (m_content)
        m_content->SetSupport(m_helper);
    // Without the content control the browser is still created, with an empty rectangle.
    if (m_helper)
        m_helper->CreateWebviewAsChild(GetWidget()->winId(),
                                       m_content ? m_content->GetPos() : QRect(), m_url);
    if (m_width > 0 && m_height > 0) {
        const int percent = m_pm.GetScale();
        const float scale = GetWindowMonitorScale(GetGameWindowHandle()->load());
        // The layout percentage is applied first, in integers: width 801 at 150 percent gives
        // 1201, and a monitor scale of 1.25 then gives 1501.
        ResizeClient(int(float(m_width * percent / 100) * scale),
                     int(float(m_height * percent / 100) * scale));
    }
}

BaseForm::LRESULT CWebViewWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Moves are answered here and do not reach BaseForm.
    if (message == Tolv_DuiLib::WM_MOVE)
        return 0;
    return BaseForm::HandleMessage(message, wparam, lparam);
}

void CWebViewWindow::Notify(Tolv_DuiLib::TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("closebtn"))
        CloseForm(1);
}

void CWebViewWindow::OnFinalMessage(WindowHandle)
{
    // Must stay the last statement, since the delegate may delete this object during the call.
    if (m_controller)
        m_controller->OnWebViewWindowClosed();
}
