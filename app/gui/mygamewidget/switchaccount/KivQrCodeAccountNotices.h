// The notices about the game's own account around the QR-code sign-in, in-window floats over the
// main window: the expired account (its confirm button emits sigGotoScan, then sigGotoClose; the
// close button neither), and the e-mail or phone account and the main account, which only close.
#pragma once

#include "FloatMessageBases.h"

// What the three notices share: the warning header with its close button, a confirm button and
// a text.
class KivQrCodeNotice : public FloatTextBase
{
    Q_OBJECT

protected:
    KivQrCodeNotice(QWidget *parent, const char *confirmKey, const char *textKey);

private:
    void buildHeader();
};

class KivQrCodeAccountExpiredDialog : public KivQrCodeNotice
{
    Q_OBJECT

public:
    explicit KivQrCodeAccountExpiredDialog(QWidget *parent);
    ~KivQrCodeAccountExpiredDialog() override;

signals:
    void sigGotoScan();
    void sigGotoClose();
};

class KivQrCodeAccountLogoutDialog : public KivQrCodeNotice
{
    Q_OBJECT

public:
    explicit KivQrCodeAccountLogoutDialog(QWidget *parent);
    ~KivQrCodeAccountLogoutDialog() override;
};

class KivQrCodeAccountMainAccountDialog : public KivQrCodeNotice
{
    Q_OBJECT

public:
    explicit KivQrCodeAccountMainAccountDialog(QWidget *parent);
    ~KivQrCodeAccountMainAccountDialog() override;
};
