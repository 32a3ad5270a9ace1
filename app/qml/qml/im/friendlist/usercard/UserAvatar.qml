import QtQuick 2.15

// The card's round avatar with its online dot; the own one offers the account page.
Item {
    id: root

    property string avatar: ""
    property bool online: false
    property bool isMyself: false

    signal clicked()

    width: 72
    height: 72

    Image {
        anchors.fill: parent
        source: root.avatar
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.height: 144
    }

    Image {
        anchors.fill: parent
        source: "qrc:/svg/svg/usercard/avatar_mask_72.svg"
        sourceSize: Qt.size(144, 144)
    }

    Image {
        anchors.fill: parent
        visible: root.isMyself && pointer.containsMouse
        source: "qrc:/svg/svg/usercard/ic_subtract.svg"
        sourceSize: Qt.size(144, 144)

        Image {
            width: 16
            height: 16
            anchors.centerIn: parent
            source: "qrc:/svg/svg/usercard/ic_textedit.svg"
            sourceSize: Qt.size(32, 32)
        }
    }

    Image {
        objectName: "cardOnlineDot"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        source: root.online ? "qrc:/svg/svg/usercard/ic_online.svg"
                            : "qrc:/svg/svg/usercard/ic_offline.svg"
        sourceSize: Qt.size(48, 48)
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
