#include "login_notice_form.h"

#include "form_tables.h"
#include "mpng_anim_ui.h"
#include "posted_message.h"
#include "ui_defs.h"

using namespace Tolv_DuiLib;

QString LoginNoticeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kLoginNoticeForm);
}

QString LoginNoticeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kLoginNoticeForm);
}

void LoginNoticeForm::SetNotice(WindowHandle target, int id, const QString &message,
                                const QString &buttonText)
{
    m_target = target;
    m_id = id;
    m_message = message;
    m_buttonText = buttonText;
}

void LoginNoticeForm::InitWindow()
{
    if (CControlUI *msg = m_pm.FindControl(QStringLiteral("msg")))
        msg->SetText(m_message);
    if (CControlUI *ok = m_pm.FindControl(QStringLiteral("ok")))
        ok->SetText(m_buttonText);
    AddWaitingFrames(m_pm.FindControl(QStringLiteral("maskwaitinganimation")));
}

void LoginNoticeForm::ShowLoadingMask(bool show)
{
    if (CControlUI *mask = m_pm.FindControl(QStringLiteral("loadingmask")))
        mask->SetVisible(show);
}

void LoginNoticeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    UINT message = 0;
    if (name == QLatin1String("close"))
        message = kCloseMessage;
    else if (name == QLatin1String("ok"))
        message = kOkMessage;
    else
        return;
    if (m_target)
        tkit::PostMessage(m_target, message, std::uintptr_t(m_id), 0);
    if (m_closeOnClick)
        Close(1);
}

void LoginNoticeForm::OnFinalMessage(WindowHandle hwnd)
{
    BaseForm::OnFinalMessage(hwnd);
    *m_ended = true;
    if (m_deleteOnFinal)
        delete this;
}

bool LoginNoticeForm::ShowOver(WindowHandle owner, const QString &message,
                               const QString &buttonText)
{
    auto *notice = new LoginNoticeForm;
    notice->SetNotice(0, 0, message, buttonText);
    notice->SetCloseOnClick(true);
    notice->SetDeleteOnFinal(true);
    const std::shared_ptr<bool> ended = notice->m_ended;
    if (!notice->Create(owner, QStringLiteral("TOLV_LOGIN_NOTICE"),
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0)) {
        if (!*ended) // refused before a window existed; otherwise it has deleted itself
            delete notice;
        return false;
    }
    notice->CenterWindow();
    notice->ShowDisablingOwner(false, true);
    return true;
}
