import QtQuick 2.15

// A picture button whose background follows the pointer and can stay selected.
Rectangle {
    id: root

    property string imgSrc: ""
    // The picture shown; IconSelectedButton swaps it while selected.
    property string shownImgSrc: imgSrc
    property alias iconWidth: icon.width
    property alias iconHeight: icon.height
    property alias hoverEnabled: mouseArea.hoverEnabled
    property alias enabled: mouseArea.enabled
    property color normalBackgroundColor: "transparent"
    property color hoverBackgroundColor: "#1effffff"
    property color pressedBackgroundColor: "#32ffffff"
    property color selectedBackgroundColor: "#32ffffff"
    property bool isSelected: false

    signal clicked()

    function restingColor() {
        return isSelected ? selectedBackgroundColor : normalBackgroundColor
    }

    function setSelected(selected) {
        isSelected = selected
        color = restingColor()
    }

    radius: 4
    color: normalBackgroundColor

    Image {
        id: icon
        width: root.width
        height: root.height
        anchors.centerIn: parent
        source: root.shownImgSrc
        sourceSize: Qt.size(width * 2, height * 2)
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onEntered: root.color = root.hoverBackgroundColor
        onPressed: root.color = root.pressedBackgroundColor
        onReleased: root.color = root.restingColor()
        onExited: root.color = root.restingColor()
        onClicked: root.clicked()
    }
}
