// The shared factory of the client's modal confirmation dialogs: a title, a body, a confirm and a
// cancel button, shown over the parent and handed back without waiting (the caller connects to
// accepted and rejected; the dialog deletes itself when it closes). The dialogs come from the
// dialog library, which installs the builder (this library has no widgets). GUI thread only.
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

    // Builds and shows the dialog. `sizeToMainWindow`: placed over the parent's window;
    // `keepTitleAlignment`: the title goes through the setter that keeps the dialog's alignment.
    using TextDialogFactory = std::function<QDialog *(
        const QString &text, const QString &title, const QString &acceptText,
        const QString &rejectText, QWidget *parent, bool sizeToMainWindow,
        bool keepTitleAlignment)>;
    static void setTextDialogFactory(TextDialogFactory factory);

    void init() override {}
    void uninit() override {}

    // Application-modal, placed over the main window; null before the builder is installed.
    QDialog *showTextDialog(const QString &text, const QString &title, const QString &acceptText,
                            const QString &rejectText, QWidget *parent);
    // The same with the caller's sizing flag and the plain title setter.
    QDialog *showTextDialogEx(const QString &text, const QString &title,
                              const QString &acceptText, const QString &rejectText,
                              QWidget *parent, bool flag);
    // A confirmation shown at once, application-modal, deleted when closed: the title, the text,
    // a confirm (accepts) and a cancel (rejects) button; `flag` places it over the main window.
    QDialog *showConfirmDialog(const QString &text, int style, const QString &title,
                               const QString &confirmText, const QString &cancelText,
                               QWidget *parent, int flag);
};
