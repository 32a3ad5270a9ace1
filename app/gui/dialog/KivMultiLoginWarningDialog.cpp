#include "KivMultiLoginWarningDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

KivMultiLoginWarningDialog::KivMultiLoginWarningDialog()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Signed in on another device"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("Your account started a game on another device, so the game on "
                               "this device was closed."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void KivMultiLoginWarningDialog::showDialog()
{
    show();
    raise();
    activateWindow();
}
