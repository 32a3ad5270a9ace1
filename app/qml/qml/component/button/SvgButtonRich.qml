import QtQuick 2.15

// A picture button with one picture per pointer state; once checked it shows its checked picture
// whatever the pointer does.
Rectangle {
    id: root

    property string imgSrc: imgSrcNormal
    property color normalBackgroundColor: "transparent"
    property string imgSrcNormal: ""
    property string imgSrcHovered: ""
    property string imgSrcPressed: ""
    property string imgSrcChecked: ""
    property bool isChecked: false
    property bool checkable: false

    signal clicked()

    function setChecked(checked) {
        isChecked = checked
        imgSrc = checked ? imgSrcChecked : imgSrcNormal
    }

    function show(src) {
        if (!isChecked)
            imgSrc = src
    }

    radius: 4
    color: normalBackgroundColor
    onImgSrcNormalChanged: show(imgSrcNormal)

    Image {
        anchors.fill: parent
        source: root.imgSrc
        sourceSize: Qt.size(width * 2, height * 2)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onEntered: root.show(root.imgSrcHovered)
        onPressed: root.show(root.imgSrcPressed !== "" ? root.imgSrcPressed : root.imgSrcNormal)
        onReleased: root.show(containsMouse ? root.imgSrcHovered : root.imgSrcNormal)
        onExited: root.show(root.imgSrcNormal)
        onClicked: {
            if (root.checkable && !root.isChecked)
                root.setChecked(true)
            root.clicked()
        }
    }
}
