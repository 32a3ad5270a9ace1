import QtQuick 2.15
import QtGraphicalEffects 1.15

// A picture tinted by a colour overlay (none when the mask is transparent).
Rectangle {
    id: root

    property alias imgSrc: picture.source
    property color normalBackgroundColor: "transparent"
    property color hoverMask: "gray"

    color: normalBackgroundColor

    Image {
        id: picture
        anchors.fill: parent
        sourceSize: Qt.size(width * 2, height * 2)
    }

    // Drawn over its source, which stays visible where effects are not drawn.
    ColorOverlay {
        anchors.fill: picture
        source: picture
        color: root.hoverMask
        visible: root.hoverMask.a > 0
    }
}
