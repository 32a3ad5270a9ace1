import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."

// The game accounts, playing ones first.
Rectangle {
    id: root

    property alias count: list.count

    signal gameClicked(int appId)
    signal rolesClicked(int appId)
    signal roleNameClicked(real x, real y)

    function fill(accounts) {
        var rows = []
        for (var i = 0; i < accounts.length; ++i)
            rows.push(accounts[i])
        rows.sort(function (a, b) { return (b.is_playing ? 1 : 0) - (a.is_playing ? 1 : 0) })
        list.model = rows
    }

    color: "#202124"

    ListView {
        id: list
        objectName: "gameList"
        anchors.fill: parent
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBarThin {
            visible: list.count > 3
        }

        delegate: GameItem {
            account: modelData
            onGameClicked: root.gameClicked(appId)
            onRolesClicked: root.rolesClicked(appId)
            onRoleNameClicked: {
                var point = mapToItem(root, x, y)
                root.roleNameClicked(point.x, point.y)
            }
        }
    }
}
