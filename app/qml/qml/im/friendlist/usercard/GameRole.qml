import QtQuick 2.15
import "../../../component/button"

// The role line of a game account: role picture, server, role name and the roles link.
Row {
    id: root

    property string headIcon: ""
    property string serverName: ""
    property string roleName: ""
    property int roleCount: 0
    property real maxWidth: 240

    signal roleNameClicked(real x, real y)
    signal rolesClicked()

    height: 20
    spacing: 6

    RoleAvatar {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.headIcon !== ""
        source: root.headIcon
    }

    Text {
        id: server
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maxWidth / 2)
        text: root.serverName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    Image {
        width: 1
        height: 12
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/svg/svg/usercard/ic_line_v.svg"
    }

    Text {
        id: role
        objectName: "roleName"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maxWidth - server.width - 60)
        text: root.roleName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Qt.rgba(1, 1, 1, 0.6)

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                quickUtil.copyToClipboard(root.roleName)
                var point = mapToItem(root, mouse.x, mouse.y)
                root.roleNameClicked(point.x, point.y)
            }
        }
    }

    SvgButtonRich {
        objectName: "rolesButton"
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.roleCount > 1
        imgSrcNormal: "qrc:/svg/svg/usercard/ic_arrow_right_normal.svg"
        imgSrcHovered: "qrc:/svg/svg/usercard/ic_arrow_right_hover.svg"
        onClicked: root.rolesClicked()
    }
}
