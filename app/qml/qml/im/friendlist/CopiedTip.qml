import QtQuick 2.15

// The "Copied" bubble shown above a point for a moment.
Item {
    id: root

    // How long the bubble stays.
    property int showInterval: 1000

    // Shows the bubble with its arrow tip at (x, y) of the parent.
    function showAt(pointX, pointY) {
        x = pointX - width / 2
        y = pointY - height
        visible = true
        hideTimer.restart()
    }

    width: bubble.width
    height: bubble.height + arrow.height
    visible: false
    z: 100

    Rectangle {
        id: bubble
        width: label.implicitWidth + 16
        height: label.implicitHeight + 8
        radius: 4
        color: "#3F414B"

        Text {
            id: label
            anchors.centerIn: parent
            text: quickUtil.tr("been-copied")
            font.pixelSize: 12
            color: "#F5F5F5"
        }
    }

    Image {
        id: arrow
        anchors.top: bubble.bottom
        anchors.horizontalCenter: bubble.horizontalCenter
        width: 12
        height: 6
        source: "qrc:/svg/svg/addfriend/tooltip_angle_down.svg"
    }

    Timer {
        id: hideTimer
        interval: root.showInterval
        onTriggered: root.visible = false
    }
}
