import QtQuick 2.15

// One request: the sender's avatar and name, and the approve control.
Item {
    id: root

    property int requestId: 0
    property string name: ""
    property string avatar: ""

    signal agree()
    signal ignore()

    height: 56

    Item {
        id: picture
        width: 44
        height: 44
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter

        Image {
            anchors.fill: parent
            source: root.avatar
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.height: 88
        }

        Image {
            anchors.fill: parent
            source: "qrc:/svg/svg/addfriend/avatar_mask_normal.svg"
            sourceSize: Qt.size(88, 88)
        }
    }

    Text {
        objectName: "requestName"
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: control.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: "#F5F5F5"
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }

    AgreeButton {
        id: control
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        onAgreeChosen: root.agree()
        onIgnoreChosen: root.ignore()
    }
}
