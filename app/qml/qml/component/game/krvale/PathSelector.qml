import QtQuick 2.15

// The install path of one package. Not installed: a box with the path and a folder icon that
// opens the folder chooser (disabled while a half download holds the path). Installed: the path
// and an uninstall icon.
Item {
    id: selector

    required property int gameId
    required property string pkgIndex
    property bool installed: false
    property bool halfDownload: false
    property alias path: pathText.text

    signal folderChanged(string folder)

    function refreshHalfDownload() {
        halfDownload = gameCallBridge.isHalfDownload(gameId)
    }

    height: 24

    InputBox {
        id: box
        objectName: "pathBox"
        anchors.fill: parent
        visible: !selector.installed
        enabled: !selector.halfDownload
        onClicked: gameCallBridge.chooseFolder(selector.gameId, selector.pkgIndex, pathText.text)

        Image {
            objectName: "folderIcon"
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/png/png/ic/ic_folder_" + (selector.halfDownload ? "disable"
                    : box.pressed ? "press" : box.hovered ? "hover" : "normal") + ".png"
        }
    }

    Text {
        id: pathText
        objectName: "pathText"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideMiddle
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#e5e5e5"
        onTextChanged: gameCallBridge.setGameInstallPath(selector.gameId, text, selector.pkgIndex)
    }

    StateIcon {
        objectName: "uninstallIcon"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: selector.installed
        base: "qrc:/png/png/ic/ic_uninst"
        onClicked: gameCallBridge.customUninstGame(selector.gameId)
    }

    Connections {
        target: gameCallBridge

        function onSelectFolderAccept(game, pkgIdx, folder) {
            if (game !== selector.gameId || pkgIdx !== selector.pkgIndex)
                return
            pathText.text = folder + (folder.endsWith("/") ? "" : "/")
                            + gameCallBridge.gameName(selector.gameId)
            selector.folderChanged(pathText.text)
        }
        function onGameUninstalled(game) {
            if (game !== selector.gameId)
                return
            selector.folderChanged(pathText.text)
            gameCallBridge.setGameInstallPath(selector.gameId, pathText.text, selector.pkgIndex)
        }
        function onGameDownloadState() {
            selector.refreshHalfDownload()
        }
    }

    onVisibleChanged: {
        if (visible)
            folderChanged(pathText.text)
    }

    Component.onCompleted: {
        pathText.text = gameCallBridge.getDefaultInstallPath(gameId, pkgIndex)
        refreshHalfDownload()
        folderChanged(pathText.text)
    }
}
