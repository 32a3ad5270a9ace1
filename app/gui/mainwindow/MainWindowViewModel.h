// The main window's openers of the in-window dialogs that the models and pages ask for: the
// payment dialog, the child-control pages, the outer-account sign-in tip and the sign-in; and the
// steps after the account SDK's sign-in. Each dialog is a child of the main window; a new one
// replaces the previous one (deleted later).
#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <string>

class ChildControlDialog;
class KivPayDialog;
class LoginDialog;
class OuterAccountTip;

class MainWindowViewModel : public QObject
{
    Q_OBJECT

public:
    MainWindowViewModel();
    ~MainWindowViewModel() override;

    // Connects the library's and the session's requests.
    void setupConnection();

    KivPayDialog *payDialog() const;
    ChildControlDialog *childControlDialog() const;
    OuterAccountTip *outerAccountTip() const;

public slots:
    // Ignored while the payment dialog is visible and for an address other than http or https.
    void onPay(int gameId, int goodsId, int orderId, QString url);
    void onUserParentVerify();
    // Opens the PIN page once the age information request answers 200.
    void onUserParentPin(QPair<QString, QString> actionKey, QPair<QString, QString> actionData);
    void verfiyParentPin(QPair<QString, QString> actionKey, QPair<QString, QString> actionData);
    void onOuterLoginTip();

    // A sign-in completed: the player's library is asked for; a toast unless it was automatic.
    void onLogin(bool init, bool autologin);
    // The account SDK signed the player in: its SAUTH text signs in to the platform.
    void onLoginFinish(std::string sauth);
    // The account SDK's ticket for a running game client, passed on unchanged.
    void onTicketFromVarsk(std::string client, int value, std::string ticket);
    // The session's sign-in requests: while signed out and the main window is not hidden, a
    // sign-in starts; with `clearPending` no game waits for it to start.
    void requestLogin(bool clearPending);

private:
    // A request made while a sign-in is being set up further up the same call chain does nothing.
    void showLoginDialog(bool flag);
    void openChildControl(const QString &url);

    QPointer<KivPayDialog> m_payDialog;
    QPointer<ChildControlDialog> m_childControlDialog;
    QPointer<OuterAccountTip> m_outerAccountTip;
    QPointer<LoginDialog> m_loginDialog;
    bool m_settingUpLogin = false;
};
