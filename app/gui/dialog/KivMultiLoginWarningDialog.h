// The warning that the account plays a game on another device. Kind 0: the game on this device
// was closed because the account started it elsewhere (shown without waiting). Kind 1: asked
// before a start while the account plays the game elsewhere; `exec` gives 1 when the player
// enters the game, 2 for the close button and 0 otherwise, which opens the password-retrieval
// page. Application-modal, without parent; deletes itself when closed.
#pragma once

#include "DialogBase.h"

class KivMultiLoginWarningDialog : public TextDialogBase
{
    Q_OBJECT

public:
    explicit KivMultiLoginWarningDialog(int kind = 0);
    ~KivMultiLoginWarningDialog() override;

    int kind() const { return m_kind; }

signals:
    void closed();

public slots:
    void accept() override;
    // The title bar's close button gives 2 and `closed`; anything else (the change-password
    // button, Escape, a passive logout) gives 0 and `rejected`.
    void reject() override;
    void onModifyPsw();
    void onEnterGame();

private:
    const int m_kind;
};
