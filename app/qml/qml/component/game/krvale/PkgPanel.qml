import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The package panel: the title's packages as tabs, the install path and free space of the chosen
// one, and the resource management once it is downloaded.
Rectangle {
    id: pkgPanel

    required property int gameId
    // The selected tab.
    property int current: 0
    // Package index to "the drive has enough free space".
    property var obj: ({ "0": "0" })
    readonly property bool currentDownloaded: pkgModel.count > current
                                              && pkgModel.get(current).downloaded
    property alias pkgModel: pkgModel
    property alias tabBar: tabBar

    signal currentPkgChanged(string desc)
    signal currentIndexChanged(string index)

    function updateStatus() {
        for (let i = 0; i < pkgModel.count; ++i) {
            const index = pkgModel.get(i).pkgIndex
            pkgModel.setProperty(i, "downloaded", gameCallBridge.gameVersionCode(gameId, index) !== "")
            pkgModel.setProperty(i, "existTags", gameCallBridge.hasFenbaoSizesTag(gameId, index))
        }
    }

    function refreshTags(i) {
        if (i >= 0 && i < pkgModel.count)
            pkgModel.setProperty(i, "existTags",
                                 gameCallBridge.hasFenbaoSizesTag(gameId, pkgModel.get(i).pkgIndex))
    }

    function rowOf(index) {
        for (let i = 0; i < pkgModel.count; ++i) {
            if (pkgModel.get(i).pkgIndex === index)
                return i
        }
        return -1
    }

    function enoughSpace() {
        const path = paths.itemAt(current)
        if (path)
            path.updateStatus()
        return obj[gameCallBridge.gameCurrentPkgIndex(gameId)] === true
    }

    function limitPath() {
        return gameCallBridge.getDefaultInstallPath(gameId).length > 120
    }

    color: "#33000000"

    ListModel {
        id: pkgModel
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 6
        spacing: 5

        PkgResourceTitle {
            gameId: pkgPanel.gameId
            Layout.fillWidth: true
            Layout.preferredHeight: 22
        }

        TabBar {
            id: tabBar
            objectName: "pkgTabBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            spacing: 12
            background: Item {}

            Repeater {
                model: pkgModel
                PkgTabButton {
                    objectName: "pkgTab"
                    desc: model.desc
                    rmd: model.rmd
                    note: model.state
                    xsize: model.xsize
                    downloaded: model.downloaded
                }
            }

            onCurrentIndexChanged: {
                if (currentIndex < 0 || currentIndex >= pkgModel.count)
                    return
                pkgPanel.current = currentIndex
                pkgPanel.currentPkgChanged(pkgModel.get(currentIndex).desc)
                pkgPanel.refreshTags(currentIndex)
                if (count > 1)
                    pkgPanel.currentIndexChanged(pkgModel.get(currentIndex).pkgIndex)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            StackLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 65
                currentIndex: pkgPanel.current

                Repeater {
                    id: paths
                    model: pkgModel
                    DownloadPath {
                        objectName: "downloadPath"
                        gameId: pkgPanel.gameId
                        onSpaceStatus: {
                            const flags = pkgPanel.obj
                            flags[index] = enough
                            pkgPanel.obj = flags
                        }
                    }
                }
            }

            PkgResourceManager {
                objectName: "pkgResourceManager"
                Layout.preferredWidth: 307
                Layout.alignment: Qt.AlignTop
                visible: pkgPanel.currentDownloaded && pkgModel.count > pkgPanel.current
                         && pkgModel.get(pkgPanel.current).existTags
            }
        }
    }

    Connections {
        target: gameCallBridge

        function onGameDownloadState(game, status) {
            if (game !== pkgPanel.gameId || status !== GamePanel.DownloadComplete)
                return
            const i = pkgPanel.rowOf(gameCallBridge.gameCurrentPkgIndex(pkgPanel.gameId))
            if (i < 0)
                return
            pkgModel.setProperty(i, "downloaded", true)
            pkgPanel.refreshTags(i)
        }
        function onGameUninstalled(game) {
            if (game === pkgPanel.gameId)
                pkgPanel.updateStatus()
        }
        function onSwitchPkg(game, pkg) {
            const i = pkgPanel.rowOf(pkg)
            if (game === pkgPanel.gameId && i >= 0)
                tabBar.setCurrentIndex(i)
        }
    }

    Component.onCompleted: {
        const packages = gameCallBridge.gameMultiPkgInfo(gameId) || []
        for (let i = 0; i < packages.length; ++i) {
            const p = packages[i]
            pkgModel.append({ desc: p.desc || "标准", rmd: !!p.rmd, state: p.state || "",
                              xsize: Number(p.xsize) || 0, installed_desc: p.installed_desc || "",
                              pkgIndex: String(p.pkgIndex), downloaded: !!p.downloaded,
                              existTags: false })
        }
        const i = rowOf(gameCallBridge.gameCurrentPkgIndex(gameId))
        if (i >= 0)
            tabBar.setCurrentIndex(i)
    }
}
