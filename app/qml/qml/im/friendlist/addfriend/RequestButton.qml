import QtQuick 2.15

// The "Add Friend" button of a search result.
Rectangle {
    id: root

    signal clicked()

    width: label.implicitWidth + 32
    height: label.implicitHeight + 8
    radius: 4
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.2)
    color: pointer.pressed ? "#32ffffff" : pointer.containsMouse ? "#1effffff" : "transparent"

    Text {
        id: label
        anchors.centerIn: parent
        text: quickUtil.tr("addfriend-request")
        font.pixelSize: 14
        color: "#F5F5F5"
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
