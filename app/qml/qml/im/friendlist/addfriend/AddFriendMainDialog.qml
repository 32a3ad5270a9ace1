import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import QtGraphicalEffects 1.15
import "../../../component/button"

// The add-friend window: a search tab and a request tab, centred on the main window.
Window {
    id: root

    property alias switchBar: switchBar
    property alias searchTab: searchTab
    property alias requestTab: requestTab

    function showDialog() {
        if (visible) {
            raise()
            requestActivate()
            return
        }
        switchBar.select(callBridge.getFriendRequestCount() > 0 ? 1 : 0)
        requestTab.start()
        searchTab.showSelfInfo()
        var area = callBridge.getMainWindowRect()
        x = area.x + (area.width - width) / 2
        y = area.y + (area.height - height) / 2
        show()
        raise()
        requestActivate()
    }

    function closeDialog() {
        searchTab.reset()
        close()
    }

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    width: 620
    height: 462
    visible: false

    DropShadow {
        anchors.fill: panel
        source: panel
        verticalOffset: 8
        radius: 20
        samples: 41
        color: "#4d000000"
    }

    Rectangle {
        id: panel
        objectName: "addFriendPanel"
        width: 580
        height: 422
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -8
        radius: 8
        color: "#242529"
        border.width: 1
        border.color: "#464649"

        MouseArea {
            anchors.fill: parent
            onPressed: panel.forceActiveFocus()
        }

        MouseArea {
            property point pressPoint

            width: parent.width
            height: 60
            onPressed: {
                panel.forceActiveFocus()
                pressPoint = mapToGlobal(mouse.x, mouse.y)
            }
            onPositionChanged: {
                var now = mapToGlobal(mouse.x, mouse.y)
                root.x += now.x - pressPoint.x
                root.y += now.y - pressPoint.y
                pressPoint = now
            }
        }

        SwitchBar {
            id: switchBar
            objectName: "switchBar"
            y: 20
            anchors.horizontalCenter: parent.horizontalCenter
        }

        StackLayout {
            anchors.top: switchBar.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            currentIndex: switchBar.currentIndex

            AddFriend {
                id: searchTab
                objectName: "searchTab"
            }

            FriendRequest {
                id: requestTab
                objectName: "requestTab"
            }
        }

        IconButton {
            objectName: "closeButton"
            width: 24
            height: 24
            iconWidth: 24
            iconHeight: 24
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            imgSrc: "qrc:/svg/svg/ic/ic_window_close.svg"
            onClicked: root.closeDialog()
        }
    }

    Connections {
        target: callBridge

        function onLoginState(signedIn) {
            if (!signedIn)
                root.closeDialog()
        }
    }
}
