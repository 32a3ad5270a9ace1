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

    // Playing accounts first, each group in the server's order.
    function fill(accounts) {
        var playing = []
        var others = []
        for (var i = 0; i < accounts.length; ++i)
            (accounts[i].is_playing ? playing : others).push(accounts[i])
        list.model = playing.concat(others)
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
