import QtQuick 2.15

// A game's picture with rounded corners, and the playing badge while playing.
Item {
    id: root

    property string icon: ""
    property bool playing: false

    signal clicked()

    width: 48
    height: 48

    Image {
        anchors.fill: parent
        source: root.icon
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.height: 96
    }

    Image {
        anchors.fill: parent
        source: "qrc:/svg/svg/usercard/game_mask_48.svg"
        sourceSize: Qt.size(96, 96)
    }

    GamePlayingImg {
        anchors.right: parent.right
        anchors.rightMargin: -4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -2
        visible: root.playing
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
