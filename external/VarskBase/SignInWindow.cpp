#include "SignInWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace varskstub {

SignInWindow::SignInWindow(const std::string &accountName,
                           std::function<void(const Entry &)> submitted,
                           std::function<void()> cancelled)
    : m_account(new QLineEdit(QString::fromStdString(accountName)))
    , m_password(new QLineEdit)
    , m_rememberAccount(new QCheckBox(QStringLiteral("Remember account")))
    , m_rememberPassword(new QCheckBox(QStringLiteral("Remember password")))
    , m_message(new QLabel)
    , m_submitted(std::move(submitted))
    , m_cancelled(std::move(cancelled))
{
    setWindowTitle(QStringLiteral("Sign in"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_password->setEchoMode(QLineEdit::Password);
    m_rememberAccount->setChecked(true);
    m_rememberPassword->setChecked(true);
    m_message->setWordWrap(true);
    m_message->hide();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Account"), m_account);
    form->addRow(QStringLiteral("Password"), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_signIn = buttons->addButton(QStringLiteral("Sign in"), QDialogButtonBox::AcceptRole);
    m_signIn->setDefault(true);
    connect(m_signIn, &QPushButton::clicked, this, &SignInWindow::submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &SignInWindow::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_rememberAccount);
    layout->addWidget(m_rememberPassword);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

void SignInWindow::submit()
{
    m_signIn->setEnabled(false);
    m_message->hide();
    m_submitted({m_account->text().toStdString(), m_password->text().toStdString(),
                 m_rememberAccount->isChecked(), m_rememberPassword->isChecked()});
}

void SignInWindow::showRefusal(const QString &message)
{
    m_password->clear();
    m_message->setText(message);
    m_message->show();
    m_signIn->setEnabled(true);
}

void SignInWindow::finish()
{
    m_cancelled = nullptr;
    accept();
}

void SignInWindow::reject()
{
    if (m_cancelled)
        std::exchange(m_cancelled, nullptr)();
    QDialog::reject();
}

void showUserCenter(const std::string &accountName, const std::string &accountId)
{
    auto *window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Account"));
    auto *layout = new QFormLayout(window);
    layout->addRow(QStringLiteral("Account"), new QLabel(QString::fromStdString(accountName)));
    layout->addRow(QStringLiteral("Id"), new QLabel(QString::fromStdString(accountId)));
    auto *close = new QPushButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    layout->addRow(close);
    window->show();
}

} // namespace varskstub
