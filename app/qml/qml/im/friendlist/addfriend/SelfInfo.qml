import QtQuick 2.15
import "../../../component/button"
import ".."

// The own name and e-mail with a copy button.
Item {
    id: root

    property string name: ""
    property string email: ""
    property string avatar: ""

    function refresh() {
        var user = callBridge.getUserInfo()
        name = user.name
        email = user.email
        avatar = user.avatar
    }

    height: 24
    width: parent ? parent.width : 0

    Row {
        id: line
        anchors.centerIn: parent
        spacing: 12

        Item {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter

            Image {
                anchors.fill: parent
                source: root.avatar
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize.height: 56
            }

            Image {
                anchors.fill: parent
                source: "qrc:/svg/svg/addfriend/avatar_mask_normal_24.svg"
                sourceSize: Qt.size(56, 56)
            }
        }

        Text {
            objectName: "selfName"
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.7)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "|"
            font.pixelSize: 13
            color: Qt.rgba(1, 1, 1, 0.2)
            visible: root.email !== ""
        }

        Text {
            objectName: "selfEmail"
            anchors.verticalCenter: parent.verticalCenter
            text: root.email
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Qt.rgba(1, 1, 1, 0.7)
            visible: root.email !== ""
        }

        IconButton {
            id: copyButton
            objectName: "copyButton"
            width: 32
            height: 24
            radius: 12
            iconWidth: 12
            iconHeight: 12
            anchors.verticalCenter: parent.verticalCenter
            imgSrc: "qrc:/svg/svg/addfriend/ic_copy.svg"
            normalBackgroundColor: Qt.rgba(0, 0, 0, 0.3)
            onClicked: {
                quickUtil.copyToClipboard(root.email !== "" ? root.email : root.name)
                var tip = mapToItem(root, width / 2, 0)
                copied.showAt(tip.x, tip.y - 2)
            }
        }
    }

    CopiedTip {
        id: copied
        objectName: "copiedTip"
    }

    Connections {
        target: callBridge

        function onLoginState(signedIn) {
            if (signedIn)
                root.refresh()
        }
    }

    Component.onCompleted: refresh()
}
