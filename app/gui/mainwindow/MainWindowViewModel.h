// The main window's openers of the in-window dialogs that the models and pages ask for: the
// payment dialog, the child-control pages and the outer-account sign-in tip. Each dialog is a
// child of the main window; a new one replaces the previous one (deleted later).
#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class ChildControlDialog;
class KivPayDialog;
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

private:
    void openChildControl(const QString &url);

    QPointer<KivPayDialog> m_payDialog;
    QPointer<ChildControlDialog> m_childControlDialog;
    QPointer<OuterAccountTip> m_outerAccountTip;
};
