// AgeTipsForm: the small age-rating button window ("TOLV_AGE_TIPS", "layout/age_tips.xml") over
// the game or the login window. It stays hidden until its icon is shown, sits where the core's
// age-tips settings place it on its owner, and opens the age-rating page when clicked.
#pragma once

#include "base_form.h"

class AgeTipsForm : public BaseForm
{
public:
    AgeTipsForm();

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // Placed by the age-tips settings instead of centred.
    void CenterOnOwner() override { PlaceOnOwner(); }

    // Loads the network icon (cache name prefix "agetipsicon_"), else the level's local icon,
    // and shows the window; without either the form closes with 1.
    void UpdateIcon();
    void OnNetImageLoaded(CControlUI *control, bool success) override;

private:
    void PlaceOnOwner();

    CControlUI *m_button = nullptr;
};
