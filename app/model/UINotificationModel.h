// The model of notices shown to the player. Its dialogs come from the dialog framework, which
// installs the factory (this library has no widgets). The session subsystem brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

#include <functional>

class QDialog;
class QString;
class QWidget;

class UINotificationModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 30;

    using TextDialogFactory = std::function<QDialog *(
        const QString &text, bool flag, const QString &title, const QString &acceptText,
        const QString &rejectText, QWidget *parent)>;
    static void setTextDialogFactory(TextDialogFactory factory);

    void init() override {}
    void uninit() override {}

    // A modal text dialog on `parent`, shown and returned (it emits accepted when accepted);
    // null before the dialog framework installed its factory.
    QDialog *showTextDialog(const QString &text, bool flag, const QString &title,
                            const QString &acceptText, const QString &rejectText, QWidget *parent);
};
