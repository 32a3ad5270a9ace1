/*
 * Passes three kinds of dialog request to a single installed builder, through one helper that
 * differs only in the two layout flags it is given. The builder is shared by the whole process,
 * not held per model, so setTextDialogFactory has to run before the first dialog is asked for.
 */
#include "UINotificationModel.h"

namespace {

UINotificationModel::TextDialogFactory &textDialogFactory()
{
    // Created on first use, so it exists however early a builder is installed. Returning a
    // reference lets the setter and build work on the same object.
    static UINotificationModel::TextDialogFactory factory;
    return factory;
}

QDialog *build(const QString &text, const QString &title, const QString &acceptText,
               const QString &rejectText, QWidget *parent, bool sizeToMainWindow,
               bool keepTitleAlignment)
{
    const UINotificationModel::TextDialogFactory &factory = textDialogFactory();
    // Calling an empty std::function would throw, so callers get null and must check before
    // connecting to the dialog.
    return factory ? factory(text, title, acceptText, rejectText, parent, sizeToMainWindow,
                             keepTitleAlignment)
                   : nullptr;
}

} // namespace

void UINotificationModel::setTextDialogFactory(TextDialogFactory factory)
{
    textDialogFactory() = std::move(factory);
}

QDialog *UINotificationModel::showTextDialog(const QString &text, const QString &title,
                                             const QString &acceptText,
                                             const QString &rejectText, QWidget *parent)
{
    return build(text, title, acceptText, rejectText, parent, true, true);
}

QDialog *UINotificationModel::showTextDialogEx(const QString &text, const QString &title,
                                               const QString &acceptText,
                                               const QString &rejectText, QWidget *parent,
                                               bool flag)
{
    return build(text, title, acceptText, rejectText, parent, flag, false);
}

QDialog *UINotificationModel::showConfirmDialog(const QString &text, int /*style*/,
                                                const QString &title, const QString &confirmText,
                                                const QString &cancelText, QWidget *parent,
                                                int flag)
{
    // The style has no effect, and any nonzero flag counts as true.
    return build(text, title, confirmText, cancelText, parent, flag != 0, false);
}
