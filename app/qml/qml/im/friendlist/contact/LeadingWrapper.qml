import QtQuick 2.15

// The header: the friend-request button and the own avatar.
Rectangle {
    id: root

    readonly property string defaultAvatar: "qrc:/svg/svg/friendlist/avatar.svg"

    signal requestsClicked()
    signal ownAvatarClicked(string uid, point globalPos)

    function refreshCount() {
        requests.count = callBridge.getFriendRequestCount()
    }

    function refreshUser(signedIn) {
        var user = callBridge.getUserInfo()
        own.uid = user.uid
        own.avatar = signedIn && user.avatar !== "" ? user.avatar : defaultAvatar
        own.gaming = user.gaming
    }

    color: "#141417"
    height: requests.height + own.height + 14

    Column {
        width: parent.width

        HeaderDelegate {
            id: requests
            objectName: "requestButton"
            width: parent.width
            onClicked: {
                callBridge.behaviorAction(0)
                root.requestsClicked()
            }
        }

        ContactDelegate {
            id: own
            objectName: "ownAvatar"
            width: parent.width
            height: 56
            online: true
            onLeftClicked: root.ownAvatarClicked(uid, mapToGlobal(0, 0))
        }
    }

    Connections {
        target: callBridge

        function onLoginState(signedIn) {
            root.refreshUser(signedIn)
            root.refreshCount()
        }

        function onFriendRequestCountAck(count) {
            root.refreshCount()
        }

        function onAvatarChange(avatar) {
            own.avatar = avatar
        }

        function onGameState(running) {
            own.gaming = running
        }

        function onNetworkRestore(up) {
            own.networkUp = up
        }
    }

    Component.onCompleted: {
        refreshUser(callBridge.getUserInfo().uid !== "")
        refreshCount()
    }
}
