import QtQuick 2.15

// The path row of one package: the label, the path box and the free space of its drive, green
// when the package fits and red when not.
Column {
    id: row

    property int gameId: 0
    // The package's roles.
    required property string pkgIndex
    required property bool downloaded
    required property real xsize
    property bool enough: true
    property alias selector: selector

    signal spaceStatus(string index, bool enough)

    function updateStatus() {
        checkSpace(selector.path)
    }

    function checkSpace(folder) {
        const free = quickUtil.diskSize(folder)
        enough = free > xsize
        spaceText.text = quickUtil.formatSpace(free)
        spaceStatus(pkgIndex, enough)
    }

    spacing: 0

    Text {
        height: 22
        verticalAlignment: Text.AlignVCenter
        text: quickUtil.tr("install_game_path")
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#b2b2b2"
    }

    PathSelector {
        id: selector
        width: row.width
        gameId: row.gameId
        pkgIndex: row.pkgIndex
        installed: row.downloaded
        onFolderChanged: row.checkSpace(folder)
    }

    Row {
        objectName: "spaceLine"
        height: 19
        visible: !row.downloaded

        readonly property color colour: row.enough ? "#aee5ae" : "#ed7b7b"

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: quickUtil.tr("k6_available_space")
            font.family: fontKestrune.name
            font.pixelSize: 14
            color: parent.colour
        }

        Text {
            id: spaceText
            objectName: "spaceText"
            anchors.verticalCenter: parent.verticalCenter
            font.family: fontKestrune.name
            font.pixelSize: 14
            color: parent.colour
        }
    }

    Item {
        height: 19
        width: 1
        visible: row.downloaded
    }
}
