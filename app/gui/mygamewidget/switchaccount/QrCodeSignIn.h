// One game's QR-code sign-in as a game's button drives it: when the account SDK asks for a QR
// code it opens the QR-code dialog, follows the library's polling answers (the failure page once
// per code, the other account's ticket once per opening), closes the dialog on a confirmed
// sign-out, and answers an expired other account with its notice. Owned by the view model of the
// button (the state button, the T8 page's state widget, the K6 page); the log lines carry the
// owner's name. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class KivFloatWidget;
class KivQrCodeAccountExpiredDialog;
class KivQrCodeDialog;

class QrCodeSignIn : public QObject
{
    Q_OBJECT

public:
    // Connects to the models' QR-code signals for `gameId`; `ownerName` heads the log lines
    // ("KivGameStateWidgetViewModel" gives "KivGameStateWidgetViewModel[openQrCodeDlg] ...").
    QrCodeSignIn(int gameId, QString ownerName, QObject *parent = nullptr);
    ~QrCodeSignIn() override;

    // Opens the dialog for a new code unless one is visible (then only logs).
    void openQrCodeDlg();
    // Accepts a visible dialog: the game started or closed without it.
    void closeByAccepting();
    // The notices of an other account that cannot be used: each closes an open dialog.
    void onThirdPartyAccountIsMainAccount(int gameId);
    void onThirdPartyAccountIsEmailOrPhone(int gameId);

    KivQrCodeDialog *dialog() const;
    KivQrCodeAccountExpiredDialog *expiredNotice() const;

public slots:
    void onLoginUseQrCode(int gameId);
    void onQrCodeQuery(int resCode, std::string gameId, std::string uuid, int status,
                       std::string code, int localGameId);
    void onThirdPartyAccountVerify(int gameId, bool expired);

private:
    std::string logName(const char *operation) const;
    // Shows a notice made for this call (deleted when it finishes) and closes an open dialog.
    void showUnusableAccountNotice(KivFloatWidget *notice);

    const int m_gameId;
    const QString m_ownerName;
    QPointer<KivQrCodeDialog> m_dialog;
    QPointer<KivQrCodeAccountExpiredDialog> m_expiredNotice;
    // The dialog shows its failure page; cleared when it shows a new code.
    bool m_failShown = false;
    // The other account's ticket was asked for since the dialog was opened.
    bool m_ticketRequested = false;
};
