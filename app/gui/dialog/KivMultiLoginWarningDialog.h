// The warning that the account plays a game on another device. Kind 0: the game on this device
// was closed because the account started it elsewhere (shown without waiting). Kind 1: asked
// before a start while the account plays the game elsewhere; `exec` gives 1 when the player
// enters the game, 0 otherwise. Application-modal, without parent; deletes itself when closed.
#pragma once

#include <QDialog>

class KivMultiLoginWarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KivMultiLoginWarningDialog(int kind = 0);

    int kind() const { return m_kind; }

    // Shows the warning without blocking.
    void showDialog();

private:
    const int m_kind;
};
