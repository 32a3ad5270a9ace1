import QtQuick 2.15

// One entry of a pop-up menu.
Rectangle {
    id: root

    property alias text: label.text
    property color colorRef: "#fff5f5f5"
    property int heightRef: 36

    signal clicked()

    radius: 4
    height: heightRef
    width: label.implicitWidth
    implicitWidth: label.implicitWidth
    color: mouseArea.pressed ? "#33ffffff" : mouseArea.containsMouse ? "#1fffffff" : "transparent"

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 12
        rightPadding: 12
        topPadding: 9
        bottomPadding: 9
        font.pixelSize: 13
        color: root.colorRef
        textFormat: Text.PlainText
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
