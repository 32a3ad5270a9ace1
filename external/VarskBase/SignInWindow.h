// The stand-in's small sign-in window: account, password and the two remember boxes (ticked at
// first). It reports what the player entered, and shows the service's message when a sign-in is
// refused; the caller closes it.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varskstub {

class SignInWindow : public QDialog
{
public:
    struct Entry
    {
        std::string account;
        std::string password;
        bool rememberAccount = true;
        bool rememberPassword = true;
    };

    SignInWindow(const std::string &accountName, std::function<void(const Entry &)> submitted,
                 std::function<void()> cancelled);

    // Keeps the window open with the service's message, ready for another try.
    void showRefusal(const QString &message);
    // Closes the window without reporting a cancellation.
    void finish();

protected:
    void reject() override;

private:
    void submit();

    QLineEdit *m_account;
    QLineEdit *m_password;
    QCheckBox *m_rememberAccount;
    QCheckBox *m_rememberPassword;
    QLabel *m_message;
    QPushButton *m_signIn;
    std::function<void(const Entry &)> m_submitted;
    std::function<void()> m_cancelled;
};

// A small window with the signed-in account's name and id.
void showUserCenter(const std::string &accountName, const std::string &accountId);

} // namespace varskstub
