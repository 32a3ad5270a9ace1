// Starts the player's sign-in to the platform: the account SDK draws its own window, so this
// dialog is never shown; it records how the sign-in was started.
#pragma once

#include <QDialog>
#include <QObject>

#include <memory>

class LoginViewModel : public QObject, public std::enable_shared_from_this<LoginViewModel>
{
    Q_OBJECT

public:
    LoginViewModel();
    ~LoginViewModel() override;

    // Asks the account SDK bridge for the platform sign-in.
    void login();
};

class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent);
    ~LoginDialog() override;

    // In a single-game channel package reports the sign-in window's view; starts the sign-in;
    // with `flag` sets the session's sign-in mark.
    void login(bool flag);

private:
    std::shared_ptr<LoginViewModel> m_viewModel;
};
