// The per-game settings panel, made once by its owner and shown again.
#pragma once

#include "KivDialog.h"

class GameSettings : public KivDialog
{
    Q_OBJECT
public:
    explicit GameSettings(QWidget *parent);
    ~GameSettings() override;

    // Raises the panel when it is visible; otherwise centres it on the main window's content and
    // opens it.
    void showDialog() override;
};
