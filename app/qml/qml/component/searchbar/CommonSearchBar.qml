import QtQuick 2.15
import QtQuick.Controls 2.15
import "../button"

// A search field that reports its text once typing pauses, at once on Enter, and as empty when
// cleared.
Rectangle {
    id: root

    // The last reported search text.
    property string text: ""
    property color normalBackgroundColor: Qt.rgba(1, 1, 1, 0.08)
    property color hoverBackgroundColor: Qt.rgba(1, 1, 1, 0.12)
    property color activeBackgroundColor: Qt.rgba(1, 1, 1, 0.04)
    // How long typing must pause before the text is reported.
    property int debounceInterval: 1000

    signal searchEditEnd(string text)

    function report() {
        debounce.stop()
        text = field.text
        searchEditEnd(text)
    }

    function reset() {
        debounce.stop()
        field.text = ""
        text = ""
        field.focus = false
    }

    width: parent ? parent.width : 0
    height: 40
    radius: 4
    color: fieldHover.hovered ? hoverBackgroundColor : normalBackgroundColor
    border.width: 1
    border.color: field.activeFocus ? quickUtil.brandColor() : normalBackgroundColor

    Timer {
        id: debounce
        objectName: "debounce"
        interval: root.debounceInterval
        onTriggered: root.report()
    }

    Image {
        id: searchIcon
        width: 16
        height: 16
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/svg/svg/addfriend/ic_search.svg"
        sourceSize: Qt.size(32, 32)
    }

    TextField {
        id: field
        objectName: "searchField"
        anchors.left: searchIcon.right
        anchors.leftMargin: 4
        anchors.right: clearButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 455
        font.pixelSize: 14
        color: "#F5F5F5"
        selectionColor: "#0865D5"
        selectedTextColor: "white"
        selectByMouse: true
        maximumLength: 50
        placeholderText: quickUtil.tr("add-friends-placeholdertext")
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
        background: null

        HoverHandler {
            id: fieldHover
        }

        onTextEdited: debounce.restart()
        onAccepted: root.report()
    }

    IconButton {
        id: clearButton
        objectName: "searchClear"
        width: 20
        height: 20
        iconWidth: 20
        iconHeight: 20
        radius: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        imgSrc: "qrc:/svg/svg/addfriend/input_icon_delete_normal.svg"
        visible: field.text !== ""
        onClicked: {
            debounce.stop()
            field.text = ""
            root.searchEditEnd("")
            root.text = ""
        }
    }
}
