// The notice that the QR-code sign-in of a game failed because the account's authorisation
// expired: its confirm button emits sigGotoScan, then sigGotoClose; the close button emits
// neither.
#pragma once

#include "FloatMessageBases.h"

class KivQrCodeAccountExpiredDialog : public FloatTextBase
{
    Q_OBJECT

public:
    explicit KivQrCodeAccountExpiredDialog(QWidget *parent);
    ~KivQrCodeAccountExpiredDialog() override;

signals:
    void sigGotoScan();
    void sigGotoClose();
};
