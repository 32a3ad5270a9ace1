// AgeTipsForm: the small age-rating button window ("TOLV_AGE_TIPS", "layout/age_tips.xml") over
// the game or the login window. It stays hidden until its icon is shown.
#pragma once

#include "base_form.h"

class AgeTipsForm : public BaseForm
{
public:
    AgeTipsForm();

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;

    // Loads the icon and shows the window.
    void UpdateIcon();

private:
    CControlUI *m_button = nullptr;
};
