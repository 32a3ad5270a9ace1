import QtQuick 2.15
import QtQuick.Window 2.15

// The launch splash: a transparent window over the screen's centre that stays on top, lets input
// through and plays until the game's window shows.
Window {
    id: splash
    objectName: "launchSplash"

    width: 581
    height: 512
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    color: "transparent"
    flags: Qt.SplashScreen | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
           | Qt.WindowTransparentForInput
    modality: Qt.NonModal

    AnimatedImage {
        anchors.fill: parent
        playing: splash.visible
        source: "qrc:/png/png/game/t559_splash_vx.webp"
    }

    Image {
        y: 80
        width: 581
        height: 288
        source: "qrc:/png/png/game/t559_splash_logo.png"
    }
}
