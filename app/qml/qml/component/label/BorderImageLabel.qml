import QtQuick 2.15

// A one-line 10 px text on a picture that stretches between fixed 12 px and 6 px borders.
Item {
    id: root

    property alias backgroundImage: background.source
    property alias text: label.text
    property int leftPadding: 0
    property int rightPadding: 0

    width: label.implicitWidth
    implicitHeight: label.implicitHeight

    BorderImage {
        id: background
        anchors.fill: parent
        border.left: 12
        border.right: 6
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
