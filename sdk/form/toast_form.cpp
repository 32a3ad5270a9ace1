/*
 * A toast window that owns itself: Open allocates the form, creates its window and calls
 * ShowToast, which fills in the text and starts the close timer. OnTimer ends the form when that
 * timer fires, and OnFinalMessage frees it. InitWindow finds the text control beforehand and
 * closes the form with code 1 when the layout lacks it.
 */
#include "toast_form.h"

#include "form_source.h"
#include "form_tables.h"
#include "qlog.h"

using namespace Tolv_DuiLib;

QString ToastForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kToastForm);
}

QString ToastForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kToastForm);
}

void ToastForm::OnFinalMessage(WindowHandle)
{
    delete this;
}

void ToastForm::InitWindow()
{
    m_text = m_pm.FindControl(QStringLiteral("text"));
    if (!m_text) {
        qbase::LogPrintHooked(6, form_log::kToastForm, __LINE__, "ctrl missed [%s]", "text");
        CloseForm(1);
    }
}

bool ToastForm::OnTimer(UINT id)
{
    if (id == kCloseTimer) {
        // The timer is stopped before the close, so that no further tick asks for a second one.
        KillTimer(kCloseTimer);
        CloseForm(0);
    }
    return BaseForm::OnTimer(id);
}

void ToastForm::ShowToast(const QString &text)
{
    CenterWindow();
    if (m_text)
        m_text->SetText(text);
    ShowDisablingOwner(true, true);
    SetTimer(kCloseTimer, kShowMs);
}

ToastForm *ToastForm::Open(WindowHandle owner, bool child, const QString &text)
{
    // A plain pointer, because the form deletes itself in OnFinalMessage.
    auto *toast = new ToastForm;
    toast->SetFormFlags(kFlagFixedCentred | kFlagNoShadow);
    const std::uint32_t style = WS_VISIBLE
                                | (child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                         : WS_OVERLAPPEDWINDOW);
    if (!toast->Create(owner, QStringLiteral("TOLV_TOAST_FORM"), style, 0)) {
        // A window that failed during creation has already deleted the form.
        return nullptr;
    }
    toast->ShowToast(text);
    return toast;
}
