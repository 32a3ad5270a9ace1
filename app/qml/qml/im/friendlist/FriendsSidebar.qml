import QtQuick 2.15
import "contact"
import "addfriend"
import "usercard"

// The friends strip: the fold button, the header with the request button and the own avatar,
// and the contact list, pinned friends first.
Rectangle {
    id: root
    objectName: "friendsSidebar"

    color: "#141417"

    Column {
        anchors.fill: parent
        topPadding: 8

        FoldEntry {
            width: parent.width
            height: 40
        }

        LeadingWrapper {
            id: header
            objectName: "leadingWrapper"
            width: parent.width
            onRequestsClicked: addFriendDialog.showDialog()
            onOwnAvatarClicked: cardManager.userClicked(uid, true, globalPos)
        }

        ContactView {
            id: contacts
            objectName: "contactView"
            width: parent.width
            height: root.height - y
            onAvatarClicked: cardManager.userClicked(uid, false, globalPos)
        }
    }

    SectionWrapper {
        width: root.width - 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: contacts.y
    }

    Rectangle {
        width: 1
        height: parent.height
        color: "#14FFFFFF"
    }

    AddFriendMainDialog {
        id: addFriendDialog
        objectName: "addFriendDialog"
    }

    UserCardManager {
        id: cardManager
        objectName: "userCardManager"
    }

    Connections {
        target: callBridge

        function onScreenChanged() {
            cardManager.clearWindows()
        }
    }

    Component.onCompleted: callBridge.requestFriendRequestCount()
}
