#include "login_tip_form.h"

#include "form_tables.h"
#include "ui_defs.h"

#include <QWidget>

using namespace Tolv_DuiLib;

LoginTipForm::LoginTipForm(BaseForm &loginWindow)
    : m_loginWindow(loginWindow)
{
    SetFormFlags(18);
}

QString LoginTipForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPolicyTipForm);
}

void LoginTipForm::InitWindow()
{
    m_text = m_pm.FindControl(TextControlName());
}

bool LoginTipForm::CreateTip(const QString &title)
{
    return Create(m_loginWindow.GetHWND(), title, WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0) != 0;
}

void LoginTipForm::SetTipText(const QString &text)
{
    if (m_text)
        m_text->SetText(text);
}

void LoginTipForm::ShowTip()
{
    m_shown = true;
    ShowDisablingOwner(true, true);
    CenterOnOwner();
}

void LoginTipForm::HideTip()
{
    m_shown = false;
    ShowDisablingOwner(true, false);
}

void LoginTipForm::OnWinEvent(UINT event)
{
    const bool visible = GetWidget() && GetWidget()->isVisible();
    if (event == kEventShow && !m_shown && !visible)
        return;
    BaseForm::OnWinEvent(event);
}

void LoginTipForm::FollowOwner()
{
    HookOwnerWindowEvents(m_loginWindow.GetHWND());
    if (m_loginWindow.IsChildWindow() && m_loginWindow.GetParentHandle())
        HookOwnerWindowEvents(m_loginWindow.GetParentHandle());
}

void LoginTipForm::CenterOnOwner()
{
    QWidget *login = m_loginWindow.GetWidget();
    const bool visible = GetWidget() && GetWidget()->isVisible();
    if (!(m_shown || visible) || !login || login->isMinimized())
        return;
    const QRect area(login->mapToGlobal(QPoint(0, 0)), login->size());
    const QPoint at = Placement(area);
    MoveWindow(at.x(), at.y());
}

int LoginTipForm::Scaled(int n) const
{
    return n * m_pm.GetScale() / 100;
}

QString PolicyTipForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPolicyTipForm);
}

QPoint PolicyTipForm::Placement(const QRect &loginWindow) const
{
    const int top = m_textHeight > Scaled(17) ? Scaled(471) : Scaled(461);
    return loginWindow.topLeft() + QPoint(Scaled(19), top);
}

QString PelvSwitchtipForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPelvSwitchtipForm);
}

void PelvSwitchtipForm::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("close_btn"))
        HideTip();
}

QPoint PelvSwitchtipForm::Placement(const QRect &loginWindow) const
{
    // The login window's right edge, outside it.
    return QPoint(loginWindow.left() + loginWindow.width() + Scaled(5),
                  loginWindow.top() + Scaled(425));
}
