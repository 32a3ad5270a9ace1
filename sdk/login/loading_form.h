// LoadingForm: the 60 x 60 layered busy window ("TOLV_LOADINF_FORM", "layout/loading_form.xml")
// that the login window shows over the game's window while it starts up. It has no text, no
// controls to click and no logic of its own; its owner closes it with code 1 and deletes it.
#pragma once

#include "base_form.h"

class LoadingForm : public BaseForm
{
public:
    LoadingForm();

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    // The centred position moved by the login-window offset that the game set.
    void AdjustOffset(int &x, int &y) override;

    // Creates the window over `parent`, centred and shown with the owner left enabled; false
    // when it cannot be made.
    bool CreateOver(WindowHandle parent);
};
