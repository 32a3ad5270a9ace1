/*
 * A friends button that keeps a dot at its upper edge and decides the dot's visibility from the
 * friend list model whenever its state is set.
 */
#include "KivFriendEntry.h"

#include "ControlStyle.h"
#include "FriendListModel.h"
#include "ModelProvider.h"
#include "svgbutton/KivButtons.h"

#include <QLabel>

KivFriendEntry::KivFriendEntry(QWidget *parent)
    : KivBasePushButton(parent)
    , m_dot(newNotifyDot(this, 8, QString(), QStringLiteral("background:transparent")))
{
    setObjectName(QStringLiteral("normalEntry"));
    setToolTip(kivTr("friends_entry_tip"));
    m_dot->move(20, 0);
}

KivFriendEntry::~KivFriendEntry() = default;

void KivFriendEntry::setEntryState(int state)
{
    m_entryState = state;
    setObjectName(QStringLiteral("normalEntry"));
    repolish(this);
    repaint();
    bool pending = false;
    if (state == 0) {
        // The count is read only here, so a changed count shows after the next setEntryState().
        const auto friends = ModelProvider::getModel<FriendListModel>();
        pending = friends && friends->friendRequestCount() > 0;
    }
    m_dot->setVisible(pending);
}
