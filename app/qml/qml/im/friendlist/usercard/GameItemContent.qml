import QtQuick 2.15

// The game name and the role line of an account row.
Column {
    id: root

    property var account: ({})

    signal gameClicked()
    signal roleNameClicked(real x, real y)
    signal rolesClicked()

    spacing: 6

    Text {
        objectName: "gameName"
        width: Math.min(implicitWidth, root.width)
        text: root.account.display_name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        font.bold: true
        font.underline: namePointer.containsMouse
        color: "white"

        MouseArea {
            id: namePointer
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.gameClicked()
        }
    }

    GameRole {
        id: roleLine
        visible: root.account.server_name !== ""
        maxWidth: root.width
        headIcon: root.account.head_icon
        serverName: root.account.server_name
        roleName: root.account.role_name
        roleCount: root.account.role_count
        onRoleNameClicked: {
            var point = mapToItem(root, x, y)
            root.roleNameClicked(point.x, point.y)
        }
        onRolesClicked: root.rolesClicked()
    }
}
