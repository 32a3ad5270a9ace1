// The instructions window opened from the question mark beside the QR-code sign-in. For now the
// window frame; its page comes with the QR-code sign-in dialogs.
#pragma once

#include "KivDialog.h"

class KivQrCodeInstructionsWidget : public KivDialog
{
    Q_OBJECT

public:
    explicit KivQrCodeInstructionsWidget(QWidget *parent);
    ~KivQrCodeInstructionsWidget() override;

    // Shows the window again after the player closed it.
    void showWindow();
};
