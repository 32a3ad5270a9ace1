import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../component/button"

// The shown name; another user's can be edited into a remark name.
Item {
    id: root

    property string shownName: ""
    property string profileName: ""
    property bool isMyself: false
    property bool nameHovered: false
    readonly property bool editing: field.visible
    readonly property real widthLimit: width - (isMyself ? 70 : 40)

    // A finished edit that changed the name.
    signal remarkEdited(string text)
    signal ownNameClicked()

    // Removes the characters a remark name cannot hold and cuts it to 20 characters.
    function filtered(text) {
        return text.replace(/[`~!@#$%^&*()+=\{\}\[\]|:;"'<>,?\/]/g, "").substring(0, 20)
    }

    function startEdit() {
        field.text = shownName
        field.visible = true
        field.forceActiveFocus()
    }

    function endEdit() {
        if (!field.visible)
            return
        field.visible = false
        var before = shownName
        shownName = field.text
        if (field.text !== before)
            remarkEdited(field.text)
    }

    function contains(item, globalPoint) {
        var local = item.mapFromGlobal(globalPoint.x, globalPoint.y)
        return item.contains(local)
    }

    height: 26

    Text {
        id: label
        objectName: "shownName"
        width: Math.min(implicitWidth, root.widthLimit)
        anchors.verticalCenter: parent.verticalCenter
        visible: !field.visible
        text: root.shownName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 18
        font.bold: true
        color: "#F5F5F5"

        MouseArea {
            anchors.fill: parent
            enabled: root.isMyself
            cursorShape: root.isMyself ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.ownNameClicked()
        }
    }

    SvgButtonRich {
        objectName: "pencilButton"
        width: 16
        height: 16
        x: Math.min(label.implicitWidth + 4, root.widthLimit)
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.isMyself && !field.visible
        imgSrcNormal: "qrc:/svg/svg/usercard/ic_pencil_normal.svg"
        imgSrcHovered: "qrc:/svg/svg/usercard/ic_pencil_hover.svg"
        onClicked: root.startEdit()
    }

    Row {
        x: Math.min(label.implicitWidth + 4, root.widthLimit)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: root.isMyself

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "(" + quickUtil.tr("myself") + ")"
            font.pixelSize: 14
            color: Qt.rgba(1, 1, 1, 0.6)
        }

        Image {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: root.nameHovered
            source: "qrc:/svg/svg/usercard/ic_textedit.svg"
            sourceSize: Qt.size(32, 32)
        }
    }

    TextField {
        id: field
        objectName: "remarkField"
        width: root.width - 8
        height: parent.height
        visible: false
        padding: 2
        leftPadding: 4
        font.pixelSize: 18
        font.bold: true
        color: "#F5F5F5"
        selectionColor: "#0865D5"
        selectedTextColor: "white"
        selectByMouse: true
        placeholderText: root.profileName
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
        background: Rectangle {
            radius: 4
            color: field.activeFocus ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        }
        onTextEdited: {
            var clean = root.filtered(text)
            if (clean !== text)
                text = clean
        }
        onAccepted: root.endEdit()
        onActiveFocusChanged: if (!activeFocus) root.endEdit()
    }
}
