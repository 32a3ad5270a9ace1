import QtQuick 2.15

// What the primary and secondary medium buttons share: a 36 px text button, 16 px padding.
Rectangle {
    id: root

    property alias text: label.text
    property color normalColor: "transparent"
    property color hoverColor: "transparent"
    property color pressedColor: "transparent"

    signal clicked()

    radius: 4
    height: 36
    width: label.implicitWidth + 32
    color: normalColor

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 14
        color: "#f5f5f5"
        textFormat: Text.PlainText
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onEntered: root.color = root.hoverColor
        onPressed: root.color = root.pressedColor
        onReleased: root.color = containsMouse ? root.hoverColor : root.normalColor
        onExited: root.color = root.normalColor
        onClicked: root.clicked()
    }
}
