import QtQuick 2.15

// A secondary action: a framed transparent button.
MediumButton {
    normalColor: "transparent"
    hoverColor: "#1fffffff"
    pressedColor: "#33ffffff"
    border.width: 1
    border.color: "#33FFFFFF"
}
