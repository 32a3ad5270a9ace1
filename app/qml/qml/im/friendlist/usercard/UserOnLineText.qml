import QtQuick 2.15

// The online or playing line of a card.
Row {
    id: root

    property alias text: label.text

    height: 18
    spacing: 4

    Image {
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/svg/svg/usercard/ic_online_device.svg"
        sourceSize: Qt.size(28, 28)
    }

    Text {
        id: label
        objectName: "onlineText"
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 13
        color: Qt.rgba(1, 1, 1, 0.6)
    }
}
