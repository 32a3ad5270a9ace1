import QtQuick 2.15

// A waiting face over its parent; the animation runs only while it is visible.
Rectangle {
    anchors.fill: parent
    color: "#202124"

    AnimatedImage {
        objectName: "loadingAnimation"
        width: 24
        height: 24
        anchors.centerIn: parent
        source: "qrc:/animate/animate/webp/loading.webp"
        playing: visible
    }
}
