// The builder of the notification model's text dialogs, installed with
// UINotificationModel::setTextDialogFactory.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// A TextDialogBase on `parent`, deleted when it closes and application-modal, with its title, its
// body, a confirm button (style 2) that accepts and a cancel button (style 0) that rejects; shown
// through the dialog's show operation and returned.
QDialog *createTextDialog(const QString &text, const QString &title, const QString &acceptText,
                          const QString &rejectText, QWidget *parent, bool sizeToMainWindow,
                          bool keepTitleAlignment);
