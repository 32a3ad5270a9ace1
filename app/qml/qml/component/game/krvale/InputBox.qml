import QtQuick 2.15

// The package panel's box (path box, package switcher, resource button): its border and
// background follow the pointer; `clicked` on a click while enabled.
Rectangle {
    id: box

    property alias hovered: area.containsMouse
    property alias pressed: area.pressed

    signal clicked()

    border.width: 1
    border.color: area.pressed ? "#80ffffff" : area.containsMouse ? "#a6ffffff" : "#4dffffff"
    color: area.pressed ? "#a3000000" : area.containsMouse ? "#82000000" : "#66000000"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: box.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: box.clicked()
    }
}
