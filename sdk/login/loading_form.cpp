#include "loading_form.h"

#include "form_tables.h"
#include "mpng_anim_ui.h"
#include "paint_manager.h"
#include "tolv_imp.h"
#include "ui_defs.h"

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

// A layout attribute holds one frame only, so the frames are added here; the animation plays
// from creation.
void LoadingForm::InitWindow()
{
    auto *animation = dynamic_cast<CMpngAnimUI *>(m_pm.FindControl(QStringLiteral("loadinganim")));
    if (!animation)
        return;
    AddWaitingFrames(animation);
    animation->Play();
}

void LoadingForm::AdjustOffset(int &x, int &y)
{
    const CTolvImp::LoginFormOffset offset = CTolvImp::GetInstance().GetLoginFormOffset();
    x += offset.left;
    y += offset.top;
}

bool LoadingForm::CreateOver(WindowHandle parent)
{
    if (!Create(parent, QStringLiteral("TOLV_LOADING_FORM"),
                Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0))
        return false;
    CenterWindow();
    ShowDisablingOwner(true, true);
    return true;
}
