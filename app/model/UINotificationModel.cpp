#include "UINotificationModel.h"

namespace {

UINotificationModel::TextDialogFactory &textDialogFactory()
{
    static UINotificationModel::TextDialogFactory factory;
    return factory;
}

} // namespace

void UINotificationModel::setTextDialogFactory(TextDialogFactory factory)
{
    textDialogFactory() = std::move(factory);
}

QDialog *UINotificationModel::showTextDialog(const QString &text, bool flag, const QString &title,
                                             const QString &acceptText, const QString &rejectText,
                                             QWidget *parent)
{
    const TextDialogFactory &factory = textDialogFactory();
    return factory ? factory(text, flag, title, acceptText, rejectText, parent) : nullptr;
}
