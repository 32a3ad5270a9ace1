#include "loading_form.h"

#include "form_tables.h"
#include "mpng_anim_ui.h"
#include "paint_manager.h"
#include "ui_defs.h"

namespace {
constexpr int kLoadingFrames = 15;
}

LoadingForm::LoadingForm()
{
    SetFormFlags(18);
}

QString LoadingForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kLoadingForm);
}

QString LoadingForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kLoadingForm);
}

void LoadingForm::InitWindow()
{
    auto *animation = dynamic_cast<CMpngAnimUI *>(m_pm.FindControl(QStringLiteral("loading")));
    if (!animation)
        return;
    for (int frame = 0; frame < kLoadingFrames; ++frame)
        animation->SetAttribute(QStringLiteral("mpng"),
                                QStringLiteral("img/loading/loading_%1.png").arg(frame, 2, 10, QLatin1Char('0')));
    animation->Play();
}

bool LoadingForm::CreateOver(WindowHandle parent)
{
    if (!Create(parent, QStringLiteral("TOLV_LOADINF_FORM"), Tolv_DuiLib::WS_POPUP, 0))
        return false;
    CenterWindow();
    return true;
}
