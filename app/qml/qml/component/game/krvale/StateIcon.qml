import QtQuick 2.15

// A picture with normal, hover and press faces ("<base>_normal.png" …), and a click.
Image {
    id: icon

    required property string base

    signal clicked()

    source: icon.base + (area.pressed ? "_press" : area.containsMouse ? "_hover" : "_normal") + ".png"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: icon.clicked()
    }
}
