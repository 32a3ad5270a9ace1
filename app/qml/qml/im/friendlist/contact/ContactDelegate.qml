import QtQuick 2.15

// One avatar with its online dot or playing badge; also the own avatar of the header.
Item {
    id: root

    property string uid: ""
    property string avatar: ""
    property bool online: false
    property bool gaming: false
    // The network as last reported; while it is down every dot is grey and no badge shows.
    property bool networkUp: true
    readonly property bool loaded: picture.status === Image.Ready

    signal leftClicked()
    signal rightClicked(real x, real y)

    // Loads the picture again when the network is up and it has not loaded.
    function reload() {
        if (!networkUp || loaded)
            return
        var source = picture.source
        picture.source = ""
        picture.source = source
    }

    height: 60
    onNetworkUpChanged: reload()

    Item {
        id: box
        objectName: "avatarBox"
        width: 48
        height: 48
        anchors.centerIn: parent

        Image {
            id: picture
            objectName: "avatarPicture"
            width: 46
            height: 46
            anchors.centerIn: parent
            source: root.avatar
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            mipmap: true
            sourceSize.height: 192
        }

        Image {
            width: 46
            height: 46
            anchors.centerIn: parent
            source: "qrc:/svg/svg/friendlist/avatar_loading.svg"
            sourceSize: Qt.size(92, 92)
            visible: picture.status === Image.Loading

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: picture.status === Image.Loading
            }
        }

        Image {
            anchors.fill: picture
            source: "qrc:/svg/svg/friendlist/avatar_error.svg"
            sourceSize: Qt.size(92, 92)
            visible: picture.status === Image.Error
        }

        Image {
            anchors.fill: parent
            sourceSize: Qt.size(96, 96)
            source: pointer.pressed ? "qrc:/svg/svg/friendlist/avatar_mask_pressed.svg"
                  : pointer.containsMouse ? "qrc:/svg/svg/friendlist/avatar_mask_hover.svg"
                  : "qrc:/svg/svg/friendlist/avatar_mask_normal.svg"
        }

        Rectangle {
            objectName: "onlineDot"
            width: 14
            height: 14
            radius: 7
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: "#0f1012"
            visible: root.loaded && (!root.gaming || !root.networkUp)

            Rectangle {
                objectName: "onlineDotFill"
                width: 10
                height: 10
                radius: 5
                anchors.centerIn: parent
                color: root.online && root.networkUp ? "#00d173" : "#666b6d"
            }
        }

        Rectangle {
            objectName: "playingBadge"
            width: 24
            height: 18
            radius: 9
            anchors.right: parent.right
            anchors.rightMargin: -4
            anchors.bottom: parent.bottom
            color: "#0f1012"
            visible: root.gaming && root.networkUp && root.loaded

            Image {
                width: 20
                height: 14
                anchors.centerIn: parent
                source: "qrc:/svg/svg/friendlist/ic_gaming.svg"
                sourceSize: Qt.size(40, 28)
            }
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: box
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (mouse.button === Qt.RightButton)
                root.rightClicked(mouse.x + box.x, mouse.y + box.y)
            else
                root.leftClicked()
        }
    }
}
