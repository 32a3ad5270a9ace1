import QtQuick 2.15
import "../button"

// A dialog's title bar: the title, a close button, and dragging that moves the owning window.
Item {
    id: root

    required property string title

    signal sigClose()
    signal sigPositionChanged(real deltaX, real deltaY)

    MouseArea {
        property point pressPoint

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: pressPoint = Qt.point(mouse.x, mouse.y)
        onPositionChanged: root.sigPositionChanged(mouse.x - pressPoint.x, mouse.y - pressPoint.y)
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: closeButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font.pixelSize: 16
        font.bold: true
        color: "#f5f5f5"
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    SvgButton {
        id: closeButton
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        imgSrc: "qrc:/svg/svg/component/ic_close.svg"
        hoverBackgroundColor: "#1fffffff"
        pressedBackgroundColor: "#33ffffff"
        onClicked: root.sigClose()
    }
}
