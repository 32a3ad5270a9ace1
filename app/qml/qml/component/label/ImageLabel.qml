import QtQuick 2.15

// A one-line 10 px text on a stretched picture.
Item {
    id: root

    property alias backgroundImage: background.source
    property alias text: label.text
    property int leftPadding: 0
    property int rightPadding: 0

    width: label.implicitWidth
    implicitHeight: label.implicitHeight

    Image {
        id: background
        anchors.fill: parent
    }

    Text {
        id: label
        anchors.centerIn: parent
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
        font.pixelSize: 10
        color: "white"
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
