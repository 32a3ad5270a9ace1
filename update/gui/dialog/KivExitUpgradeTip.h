// The confirmation before the update is left: "Exit" accepts and asks the update dialog to end
// the process; "Cancel" and the close button reject.
#pragma once

#include "KivDialog.h"

class KivBasePushButton;

namespace update {

class KivExitUpgradeTip : public KivDialog
{
    Q_OBJECT

public:
    explicit KivExitUpgradeTip(QWidget *parent);

    KivBasePushButton *exitButton() const { return m_exitButton; }
    KivBasePushButton *cancelButton() const { return m_cancelButton; }

signals:
    void sigCloseUpgradeDialog();

private:
    KivBasePushButton *m_exitButton;
    KivBasePushButton *m_cancelButton;
};

} // namespace update
