import QtQuick 2.15

// A button that is its picture, with a background that follows the pointer.
Rectangle {
    id: root

    property alias imgSrc: picture.source
    property color normalBackgroundColor: "transparent"
    property color hoverBackgroundColor: "#1effffff"
    property color pressedBackgroundColor: "#32ffffff"

    signal clicked()

    radius: 4
    color: normalBackgroundColor

    Image {
        id: picture
        anchors.fill: parent
        sourceSize: Qt.size(width * 2, height * 2)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onEntered: root.color = root.hoverBackgroundColor
        onPressed: root.color = root.pressedBackgroundColor
        onReleased: root.color = root.hoverBackgroundColor
        onExited: root.color = root.normalBackgroundColor
        onClicked: root.clicked()
    }
}
