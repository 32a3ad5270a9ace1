#include "window_impl_base.h"


namespace Tolv_DuiLib {

static const NotifyRow kWindowImplRows[] = {
    NotifyRowOf<WindowImplBase>("click", "", &WindowImplBase::OnClick),
    NotifyRowOf<WindowImplBase>("windowinit", "", &WindowImplBase::OnWindowInit),
    kNotifyEndRow,
};
const NotifyTable WindowImplBase::kNotifyTable{&CNotifyPump::kNotifyTable, kWindowImplRows};

WindowImplBase::WindowImplBase() = default;
WindowImplBase::~WindowImplBase() = default;

void WindowImplBase::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("closebtn"))
        Close(1);
    else if (name == QLatin1String("minbtn"))
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void WindowImplBase::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
}

LRESULT WindowImplBase::OnCreate()
{
    m_pm.Init(this);
    CDialogBuilder builder;
    CControlUI *root = builder.Create(GetSkinFile(), this, &m_pm);
    if (!root) {
        PostMessage(WM_CLOSE, 0, 0);
        return -1;
    }
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_TIMER:
        OnTimer(UINT(wparam));
        return 0;
    case WM_NCHITTEST: {
        QWidget *widget = GetWidget();
        if (!widget)
            break;
        const QPoint pt = widget->mapFromGlobal(PointFromParam(lparam));
        const QMargins box = m_pm.GetSizeBox();
        const QRect client = widget->rect();
        const bool left = pt.x() < client.left() + box.left();
        const bool right = pt.x() >= client.right() + 1 - box.right();
        const bool top = pt.y() < client.top() + box.top();
        const bool bottom = pt.y() >= client.bottom() + 1 - box.bottom();
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
        const QRect caption = m_pm.GetCaptionRect();
        // The caption's right value is a distance from the right edge; its bottom a height.
        const int rightInset = caption.left() + caption.width();
        const QRect area(
            QPoint(caption.left(), caption.top()),
            QPoint(client.width() - rightInset - 1, caption.top() + caption.height() - 1));
        if (area.contains(pt)) {
            CControlUI *control = m_pm.FindControl(pt);
            if (!control
                || (!control->IsClass(QStringLiteral("ButtonUI"))
                    && !control->IsClass(QStringLiteral("OptionUI"))
                    && !control->IsClass(QStringLiteral("TextUI"))
                    && !control->IsKindOf(QStringLiteral("Edit"))))
                return HTCAPTION;
        }
        return HTCLIENT;
    }
    default:
        break;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(message, wparam, lparam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wparam, lparam);
}

} // namespace Tolv_DuiLib
