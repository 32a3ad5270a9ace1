import QtQuick 2.15
import "../label"

// A text with an icon before it that both light up while hovered.
Item {
    id: root

    property alias text: label.text
    property int leftPadding: 0
    property int rightPadding: 0
    property alias fontSize: label.font.pixelSize
    property alias fontWeight: label.font.weight
    property alias fontFamily: label.font.family
    property alias iconWidth: icon.width
    property alias iconHeight: icon.height
    property alias iconSrc: icon.imgSrc

    signal clicked()

    width: label.implicitWidth + icon.width
    height: label.implicitHeight

    Row {
        spacing: 6
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
        anchors.verticalCenter: parent.verticalCenter

        HoverSvgLabel {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            hoverMask: mouseArea.containsMouse ? "transparent" : "gray"
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: mouseArea.containsMouse ? "#fff5f5f5" : "#99ffffff"
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
