import QtQuick 2.15

// The box of the current package: its name and a switcher icon; a click shows or hides the
// package panel.
InputBox {
    id: switcher

    property string desc: ""

    signal switchPkg()

    height: 24
    onClicked: switchPkg()

    Text {
        objectName: "pkgSwitcherText"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: switcherIcon.left
        anchors.verticalCenter: parent.verticalCenter
        text: switcher.desc
        elide: Text.ElideRight
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#cccccc"
    }

    Image {
        id: switcherIcon
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/png/png/ic/ic_switcher_" + (switcher.pressed ? "press"
                : switcher.hovered ? "hover" : "normal") + ".png"
    }
}
