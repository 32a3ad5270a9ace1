// LoadingForm: the layered waiting window ("TOLV_LOADINF_FORM", "layout/loading_form.xml") that
// the login window shows over the game's window until the login methods arrive.
#pragma once

#include "base_form.h"

class LoadingForm : public BaseForm
{
public:
    LoadingForm();

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;

    // Creates the pop-up over `parent`, centred; false when it cannot be made.
    bool CreateOver(WindowHandle parent);
};
