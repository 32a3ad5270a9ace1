import QtQuick 2.15
import "Highlight.js" as Highlight

// One search result: avatar, name with the matched part coloured, e-mail, and the request button
// or the relation.
Item {
    id: root

    property string uid: ""
    property string name: ""
    property string email: ""
    property string avatar: ""
    property int friendType: 0

    signal requestClicked()

    height: 56

    Item {
        id: picture
        width: 44
        height: 44
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter

        Image {
            anchors.fill: parent
            source: root.avatar
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            sourceSize.height: 88
        }

        Image {
            anchors.fill: parent
            source: "qrc:/svg/svg/addfriend/avatar_mask_normal.svg"
            sourceSize: Qt.size(88, 88)
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: relation.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "resultName"
            width: parent.width
            text: Highlight.styledName(root.name)
            textFormat: Text.StyledText
            font.pixelSize: 14
            color: "#F5F5F5"
            maximumLineCount: 2
            lineHeight: 17
            lineHeightMode: Text.FixedHeight
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }

        Text {
            objectName: "resultEmail"
            width: parent.width
            text: Highlight.plainEmail(root.email)
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: quickUtil.brandColor()
            maximumLineCount: 2
            wrapMode: Text.WrapAnywhere
            elide: Text.ElideRight
            visible: root.email !== ""
        }
    }

    Item {
        id: relation
        width: root.friendType === 4 ? button.width : label.implicitWidth
        height: parent.height
        anchors.right: parent.right
        anchors.rightMargin: 24

        RequestButton {
            id: button
            objectName: "requestButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.friendType === 4
            onClicked: root.requestClicked()
        }

        Text {
            id: label
            objectName: "relationLabel"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            visible: root.friendType !== 4
            text: quickUtil.tr(root.friendType === 2 ? "request-success" : "request-added-friend")
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }
}
