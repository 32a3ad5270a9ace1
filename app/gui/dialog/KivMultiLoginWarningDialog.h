// The warning that a game was closed because the account started a game on another device.
#pragma once

#include <QDialog>

class KivMultiLoginWarningDialog : public QDialog
{
    Q_OBJECT

public:
    KivMultiLoginWarningDialog();

    // Shows the warning without blocking; the dialog deletes itself when closed.
    void showDialog();
};
