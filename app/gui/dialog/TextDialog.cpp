#include "TextDialog.h"

#include "DialogBase.h"

namespace {

constexpr int kConfirmStyle = 2;
constexpr int kCancelStyle = 0;

} // namespace

QDialog *createTextDialog(const QString &text, const QString &title, const QString &acceptText,
                          const QString &rejectText, QWidget *parent, bool sizeToMainWindow,
                          bool keepTitleAlignment)
{
    auto *dialog = new TextDialogBase(parent, sizeToMainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (keepTitleAlignment)
        dialog->setTitleWithoutClose(title);
    else
        dialog->setTitle(title);
    dialog->setText(text);
    dialog->addConfirmButton(kConfirmStyle, acceptText);
    dialog->addCancelButton(kCancelStyle, rejectText);
    dialog->showDialog();
    return dialog;
}
