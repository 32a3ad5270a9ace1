#include "toast_alert_form.h"

#include <QWidget>
#include <QWindow>

namespace Tolv {
namespace AAS {

using namespace Tolv_DuiLib;

ToastAlertForm::ToastAlertForm(RealnameCallback realnameCallback, ClosedCallback closedCallback)
    : m_realnameCallback(std::move(realnameCallback))
    , m_closedCallback(std::move(closedCallback))
{}

QString ToastAlertForm::GetWindowClassName() const
{
    return QStringLiteral("TOLV_AAS_TOAST_ALERT");
}

QString ToastAlertForm::GetSkinFile()
{
    return QStringLiteral("layout/aas_layout/toast_alert.xml");
}

void ToastAlertForm::InitWindow()
{
    const QWindow *owner = CWindowWnd::QWindowFromHandle(GetParentHandle());
    if (const QWidget *widget = GetWidget(); owner && widget) {
        const QRect frame = owner->frameGeometry();
        MoveWindow(frame.left() + frame.width() / 2 - widget->width() / 2,
                   frame.top() + frame.height() / 10);
    }
    m_msg = Find<CTextUI>("msg");
    SetTimer(kCloseTimer, kCloseAfterMs);
}

void ToastAlertForm::OnTimer(UINT id)
{
    if (id == kCloseTimer)
        Close(0);
}

void ToastAlertForm::SetMessage(const std::u16string &text)
{
    RenderMessage(m_msg, text, false);
    AdjustSize();
}

void ToastAlertForm::AdjustSize()
{
    if (!m_msg)
        return;
    const int height = FitHeightToText(m_msg);
    const QMargins padding = m_msg->GetPadding();
    ResizeClient(ClientWidth(), height + padding.top() + padding.bottom());
}

void ToastAlertForm::Notify(TNotifyUI &msg)
{
    const std::vector<std::string> parts = LinkParts(msg);
    if (!parts.empty() && parts.front() == "realname" && m_realnameCallback)
        m_realnameCallback(false);
}

void ToastAlertForm::OnFinalMessage(WindowHandle)
{
    if (m_closedCallback)
        m_closedCallback();
}

} // namespace AAS
} // namespace Tolv
