#include "account_verify_success_form.h"

#include "form_tables.h"
#include "paint_manager.h"
#include "ui_defs.h"
#include "window.h"

#include <QWidget>
#include <QWindow>

using namespace Tolv_DuiLib;

AccountVerifySuccessForm::AccountVerifySuccessForm(WindowHandle followed)
    : m_followed(followed)
{
}

void AccountVerifySuccessForm::ShowOver(WindowHandle followed, bool child, const QString &text)
{
    auto *tip = new AccountVerifySuccessForm(followed);
    tip->SetFormFlags(18);
    const std::uint32_t style = child ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                      : WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    const QString title = FormClass::WindowClassName(FormClass::kAccountVerifySuccessForm);
    if (!tip->Create(followed, title, style, 0))
        return; // the form ended inside its creation and is gone
    tip->SetTipText(text);
    tip->ShowAtOwner();
}

QString AccountVerifySuccessForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kAccountVerifySuccessForm);
}

QString AccountVerifySuccessForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kAccountVerifySuccessForm);
}

void AccountVerifySuccessForm::InitWindow()
{
    m_msg = m_pm.FindControl(QStringLiteral("msg"));
    SetTimer(kCloseTimer, kCloseAfterMs);
}

bool AccountVerifySuccessForm::OnTimer(UINT id)
{
    if (id != kCloseTimer)
        return false;
    KillTimer(kCloseTimer);
    CloseForm(1);
    return true;
}

QString AccountVerifySuccessForm::WelcomeText(const std::string &name)
{
    const QString welcome = QStringLiteral("欢迎进入游戏！");
    return name.empty() ? welcome : QString::fromStdString(name) + QStringLiteral("，") + welcome;
}

void AccountVerifySuccessForm::SetTipText(const QString &text)
{
    if (m_msg)
        m_msg->SetText(text);
}

void AccountVerifySuccessForm::ShowAtOwner()
{
    ShowDisablingOwner(true, true);
    CenterOnOwner();
}

void AccountVerifySuccessForm::CenterOnOwner()
{
    QWidget *widget = GetWidget();
    QWindow *followed = m_followed ? CWindowWnd::QWindowFromHandle(m_followed) : nullptr;
    if (!widget || !widget->isVisible() || !followed
        || (followed->windowStates() & Qt::WindowMinimized))
        return;
    const QRect area = followed->geometry();
    const int width = m_pm.GetInitSize().width(); // scaled
    MoveWindow(area.left() + (area.width() - width) / 2, area.top() + 72 * m_pm.GetScale() / 100);
}

void AccountVerifySuccessForm::FollowOwner()
{
    HookOwnerWindowEvents(m_followed);
}

void AccountVerifySuccessForm::OnFinalMessage(WindowHandle)
{
    delete this;
}
