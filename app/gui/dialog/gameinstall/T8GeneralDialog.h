// The T8 title's general message dialog: a text dialog whose title has no close button, with a
// confirm and a cancel button when their texts are not empty, deleted once finished. Its dynamic
// property "type", which every caller sets before showing it, names what the answer reports to
// the edition's pipeline: -1 nothing, 4 the repair confirmation (accepted: sigConfirmRepair),
// any other value a pipeline failure code (sigFailureHandle with cancel = not accepted).
#pragma once

#include "DialogBase.h"

#include <QSet>

class T8GeneralDialog : public TextDialogBase
{
    Q_OBJECT

public:
    // `edition` selects the K204 model the answer goes to (0 main, 1 PTR, 2 Oct, 3 Two).
    T8GeneralDialog(int edition, const QString &title, const QString &text,
                    const QString &cancelText, const QString &confirmText, QWidget *parent);
    ~T8GeneralDialog() override;

    int edition() const { return m_edition; }

    // The failure types whose dialog is open, across every T8 page: a page inserts a type
    // before it raises its dialog and raises none while the type is present; the dialog
    // removes its type when it finishes. GUI thread only.
    static QSet<int> &openFailureTypes();
    // What a T8 dialog of `type` answered with `retCode` (1 accepted) tells the edition's
    // pipeline: nothing for -1, else sigFailureHandle(retCode is 0, type).
    static void reportFailureAnswer(int edition, int type, int retCode);

public slots:
    void onFinish(int retCode);

private:
    const int m_edition;
};
