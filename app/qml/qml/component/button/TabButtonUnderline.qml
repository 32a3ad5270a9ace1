import QtQuick 2.15
import QtQuick.Controls 2.15

// A tab of a page's tab bar: its text lights up when checked, with a faint line beneath. The
// hosting page gives the font (`fontKestrune`) and sets the text colours through its
// `setChildrenTextColor(item, colour)`.
TabButton {
    id: control

    function paint(colour) {
        setChildrenTextColor(control, colour)
    }

    text: TabBar.index
    height: parent ? parent.height : implicitHeight
    hoverEnabled: true
    font.pixelSize: 20
    font.family: fontKestrune.name

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? "#F5F5F5" : "#B3B3B3"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    background: Item {
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: "white"
            opacity: control.checked ? 0.6 : 0
        }
    }

    onPressedChanged: if (!checked && pressed) paint("#999999")
    onHoveredChanged: if (!checked) paint(hovered ? "#F5F5F5" : "#B3B3B3")
    onReleased: paint("#F5F5F5")
    onCheckedChanged: if (!checked) paint("#B3B3B3")
}
