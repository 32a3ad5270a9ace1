import QtQuick 2.15

// The pause toggle beside the progress: the pause pictures while downloading, the start pictures
// while paused. A click asks for the other; the flag itself follows the download statuses.
Item {
    id: toggle

    property bool pause: false

    signal paused(bool pause)

    width: 24
    height: 24

    Image {
        anchors.fill: parent
        source: "qrc:/png/png/game/button/" + (toggle.pause ? "toggle_start_" : "toggle_pause_")
                + (area.pressed ? "press" : area.containsMouse ? "hover" : "normal") + ".png"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.paused(!toggle.pause)
    }
}
