// The title dock's friends button with its red dot: in the unfolded state (0) the dot shows while
// friend requests are pending; any other state hides it.
#pragma once

#include "svgbutton/KivBasePushButton.h"

class QLabel;

class KivFriendEntry : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivFriendEntry(QWidget *parent = nullptr);
    ~KivFriendEntry() override;

    void setEntryState(int state);
    int entryState() const { return m_entryState; }

private:
    QLabel *m_dot;
    int m_entryState = 0;
};
