// The modal text dialog of the notification model: a text with an accept and a reject button.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// Creates the dialog on `parent`, opens it (window-modal, without blocking) and returns it; it
// deletes itself when closed. `flag` is the notification model's dialog flag.
QDialog *createTextDialog(const QString &text, bool flag, const QString &title,
                          const QString &acceptText, const QString &rejectText, QWidget *parent);
