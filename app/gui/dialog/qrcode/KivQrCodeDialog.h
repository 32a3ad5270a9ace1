// The window of the QR-code sign-in for one game. For now its frame: what the state button asks
// of it is whether it is open and to close it (accept); its pages come with the QR-code sign-in.
#pragma once

#include "KivDialog.h"

class KivQrCodeDialog : public KivDialog
{
    Q_OBJECT

public:
    // The account names and the channel are shown by the pages, which come later.
    KivQrCodeDialog(int gameId, const QString &savedAccountName, const QString &accountName,
                    int channel, QWidget *parent);
    ~KivQrCodeDialog() override;

    int gameId() const { return m_gameId; }

private:
    const int m_gameId;
};
