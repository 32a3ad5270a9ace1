#include "age_tips_form.h"

#include "form_source.h"
#include "form_tables.h"
#include "paint_manager.h"
#include "qlog.h"

AgeTipsForm::AgeTipsForm()
{
    SetFormFlags(18);
}

QString AgeTipsForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kAgeTipsForm);
}

QString AgeTipsForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kAgeTipsForm);
}

void AgeTipsForm::InitWindow()
{
    m_button = m_pm.FindControl(QStringLiteral("agetipsbtn"));
    if (!m_button) {
        qbase::LogPrintHooked(6, form_log::kAgeTipsForm, __LINE__, "ctrl missed [%s]", "agetipsbtn");
        CloseForm(1);
    }
}

void AgeTipsForm::UpdateIcon() {}
