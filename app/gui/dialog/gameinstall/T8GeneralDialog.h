// The T8 title page's general message dialog, as far as the install-path dialog uses it: a text
// dialog whose title has no close button, a confirm and a cancel button when their texts are not
// empty, deleted once finished. Its dynamic property "type" names the follow-up after it closes;
// -1 means none, the only value used here.
#pragma once

#include "DialogBase.h"

class T8GeneralDialog : public TextDialogBase
{
    Q_OBJECT

public:
    T8GeneralDialog(int kind, const QString &title, const QString &text, const QString &cancelText,
                    const QString &confirmText, QWidget *parent);
    ~T8GeneralDialog() override;

    int kind() const { return m_kind; }

private:
    int m_kind;
};
