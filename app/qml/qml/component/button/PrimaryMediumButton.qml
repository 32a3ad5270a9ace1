import QtQuick 2.15

// The main action of a dialog: a button in the brand colour.
MediumButton {
    id: root

    normalColor: quickUtil.brandColor()
    hoverColor: "#FA7143"
    pressedColor: "#D84316"
}
