// The T8 title's confirmation: a text dialog with one confirm button, deleted once finished. Its
// dynamic property "type", set by the caller before showing it, names what the answer reports to
// the edition's pipeline (-1 nothing, else sigFailureHandle with cancel = not accepted); it never
// takes part in the general dialog's open failure types.
#pragma once

#include "DialogBase.h"

class T8ConfirmDialog : public TextDialogBase
{
    Q_OBJECT

public:
    T8ConfirmDialog(int edition, const QString &title, const QString &text,
                    const QString &okText, QWidget *parent);
    ~T8ConfirmDialog() override;

public slots:
    void onFinish(int retCode);

private:
    const int m_edition;
};
