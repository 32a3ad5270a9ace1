// The warning that the sign-in ended or failed, with one "Login" button. Types: 0 sign-in failed
// (the given text), 1 sign-in expired, 2 password changed, 3 account deleted, 4 signed in
// elsewhere. Types 2 and 4 sign out as soon as the dialog is built.
#pragma once

#include "DialogBase.h"
#include "KivAccountWarningDialogViewModel.h"

#include <QString>

#include <memory>

class KivAccountWarningDialog : public TextDialogBase,
                                public KivAccountWarningDialogViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivAccountWarningDialog(const QString &text);
    explicit KivAccountWarningDialog(int type);
    ~KivAccountWarningDialog() override;

private:
    KivAccountWarningDialog(int type, const QString &text);

    std::shared_ptr<KivAccountWarningDialogViewModel> m_viewModel;
    int m_type;
    QString m_customText;
    QString m_titleText;
    QString m_bodyText;
};
