import QtQuick 2.15
import ".."
import "Backend/businesslogic.js" as Logic

// The contact list: pinned friends first, each section ordered by state, driven by the staged
// fetch and the model's replies.
Item {
    id: root

    property alias friends: friendModel
    property alias list: listView
    // The network as last reported.
    property bool networkUp: true

    signal avatarClicked(string uid, point globalPos)

    // Opens the menu for the row at (x, y) of `row`, moved up so that it ends inside the list.
    function openMenu(row, uid, x, y) {
        var point = row.mapToItem(listView, x, y)
        var height = menu.height - 2 * menu.shadowRadius
        var excess = point.y + height - listView.height
        if (excess > 0)
            point.y -= excess
        menu.uid = uid
        menu.pinned = Logic.isPinned(friendModel, uid)
        menu.showAt(listView.mapToGlobal(point.x, point.y))
    }

    ListModel {
        id: friendModel
    }

    ListView {
        id: listView
        objectName: "contactList"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: friendModel
        section.property: "pin_top"
        section.criteria: ViewSection.FirstCharacter
        section.delegate: SectionDelegate {
            width: listView.width
        }

        delegate: ContactDelegate {
            id: row
            width: listView.width
            uid: model.uid
            avatar: model.avatar
            online: model.online
            gaming: model.gaming
            networkUp: root.networkUp
            onLeftClicked: {
                callBridge.behaviorAction(1)
                root.avatarClicked(uid, row.mapToGlobal(0, 0))
            }
            onRightClicked: root.openMenu(row, uid, x, y)
        }
    }

    FriendMenu {
        id: menu
        objectName: "friendMenu"
        onActiveChanged: {
            if (active)
                callBridge.batchUninstall(0)
            else
                hide()
        }
        onPinChosen: callBridge.requestStickFriend(uid, !pinned)
        onRemoveChosen: callBridge.requestDelFriend(uid)
    }

    Connections {
        target: callBridge

        function onFriendsAck(records) {
            Logic.addFriends(friendModel, records)
            callBridge.updateStage(1)
        }

        function onAppendFriendsAck(records) {
            callBridge.requestFriendsStatus(Logic.addFriends(friendModel, records))
        }

        function onStickersAck(uids) {
            Logic.applyPinned(friendModel, uids)
            callBridge.updateStage(2)
        }

        function onOnlinersAck(records) {
            Logic.updateStates(friendModel, records)
        }

        function onDelAck(uid, success) {
            if (success)
                Logic.remove(friendModel, uid)
        }

        function onStickerAck(uid, success) {
            if (success)
                Logic.flipPinned(friendModel, uid)
        }

        function onLoginState(signedIn) {
            if (signedIn)
                callBridge.updateStage(0)
            else
                friendModel.clear()
        }

        function onNetworkRestore(up) {
            root.networkUp = up
        }

        function onUpdateFriendAck(record) {
            Logic.updateAvatar(friendModel, record)
        }
    }

    Component.onCompleted: callBridge.updateStage(0)
}
