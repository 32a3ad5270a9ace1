import QtQuick 2.15
import QtQuick.Layouts 1.15

// The strip at the bottom of the K6 page: the main button and its state, the download progress,
// the required-resources card, the package panel and the option boxes. The native side does the
// work: the panel calls "gameCallBridge", "callBridge" and "quickUtil" and follows the bridge's
// signals, each for its own game only.
Item {
    id: panel

    enum ButtonState {
        GameStateCheckGame,
        GameStateCheckUpdate,
        GameStateDownloading,
        GameStatePause,
        GameStateDownload,
        GameStateStart,
        GameStateStarted,
        GameStateUpdate,
        GameStateOptimizing,
        GameStateCleaning,
        GameStateRequiredComplete,
        GameStateDisabled = 65535
    }

    // The client's download statuses, by number.
    enum DownloadStatus {
        None, Start, Loading, StartError, Pause, Pausing, PauseError, Resume, Resuming,
        ResumeError, DownloadError, DownloadComplete, DownloadCancel, Uninstalling,
        DownloadInstall, DownloadVerify, Verify, VerifyComplete, Repair, RepairLoading,
        RepairComplete, Validate, ValidateComplete, ValidateDone, CrashVerify,
        CrashVerifyComplete, Update, UpdateLoading, DownloadLoading, DownloadCompact,
        DownloadCleanup, RequiredResourcesComplete
    }

    // A game process's running states.
    enum GameState { Loading, Started, Closed, ImmeLoading }

    required property int gameId
    property int gameState: GamePanel.GameStateDownload
    property bool installed: false
    property bool installFinish: false
    property bool allPkgInstallFinish: false
    property bool fenbaoStarted: false
    property bool onceflag: false
    property bool isCurrent: false
    // Package index to "an update is due".
    property var obj: ({ "0": "0" })

    property alias unlockTimer: unlockTimer
    property alias exitTimer: exitTimer
    property alias updateTimer: updateTimer

    function isMine(game) {
        return game === gameId
    }

    function checkUpdate(pkg) {
        return obj[pkg] === true
    }

    function setUpdate(pkg, update) {
        const flags = obj
        flags[pkg] = update
        obj = flags
    }

    function resetUpdate() {
        setUpdate(gameCallBridge.gameCurrentPkgIndex(gameId), false)
    }

    function lockPkgPanel(lock) {
        pkgPanel.enabled = !lock
        if (lock)
            unlockTimer.restart()
        else
            unlockTimer.stop()
    }

    function exitTimeout(start) {
        if (start)
            exitTimer.restart()
        else
            exitTimer.stop()
    }

    function readInstallState() {
        installed = gameCallBridge.isInstalled(gameId)
        installFinish = gameCallBridge.isInstallFinish(gameId)
        allPkgInstallFinish = gameCallBridge.isAllPkgInstallFinish(gameId)
    }

    function updateButtonStatus() {
        downloadButton.updateStatus(gameState)
        downloadButton.setDisabled(gameProtocol.visible && !gameProtocol.checked)
    }

    function updateStatus() {
        updateButtonStatus()
        switch (gameState) {
        case GamePanel.GameStateCheckGame:
        case GamePanel.GameStateCheckUpdate:
        case GamePanel.GameStateStarted:
        case GamePanel.GameStateOptimizing:
        case GamePanel.GameStateCleaning:
            pkgPanel.visible = false
            pauseToggle.visible = false
            break
        case GamePanel.GameStateStart:
            pauseToggle.visible = false
            break
        case GamePanel.GameStateDownloading:
        case GamePanel.GameStatePause:
            pkgPanel.visible = false
            pauseToggle.visible = true
            break
        case GamePanel.GameStateDownload:
            pkgPanel.visible = true
            pauseToggle.visible = false
            break
        }
    }

    function afterStatus() {
        readInstallState()
        updateStatus()
        gameVersion.refresh()
    }

    function resetProgress() {
        progressLeft.reset()
        progressRight.reset()
        fenbaoCard.reset()
        fenbaoStarted = false
    }

    function toDownloadState() {
        gameState = GamePanel.GameStateDownload
        pkgPanel.visible = true
    }

    function applyDownloadStatus(status) {
        exitTimeout(false)
        switch (status) {
        case GamePanel.Start:
            gameState = GamePanel.GameStateCheckGame
            progressBar.visible = true
            resetProgress()
            break
        case GamePanel.Pause:
            pauseToggle.pause = true
            progressLeft.showPaused()
            if (gameState !== GamePanel.GameStateRequiredComplete)
                gameState = GamePanel.GameStatePause
            break
        case GamePanel.Resume:
            pauseToggle.pause = false
            if (gameState !== GamePanel.GameStateRequiredComplete)
                gameState = GamePanel.GameStateDownloading
            break
        case GamePanel.DownloadComplete:
            resetUpdate()
            gameState = GamePanel.GameStateStart
            progressBar.visible = false
            resetProgress()
            break
        case GamePanel.DownloadCancel:
            toDownloadState()
            break
        case GamePanel.StartError:
        case GamePanel.PauseError:
        case GamePanel.ResumeError:
        case GamePanel.DownloadError:
            resetProgress()
            progressBar.visible = false
            toDownloadState()
            break
        case GamePanel.DownloadCompact:
            progressBar.visible = false
            progressLeft.reset()
            progressRight.reset()
            gameState = GamePanel.GameStateOptimizing
            break
        case GamePanel.DownloadCleanup:
            progressBar.visible = true
            gameState = GamePanel.GameStateCleaning
            progressLeft.resourceVisible = false
            break
        case GamePanel.RequiredResourcesComplete:
            fenbaoCard.finished = true
            gameState = GamePanel.GameStateRequiredComplete
            progressRight.setTip("基础资源已下载完成，可开启游戏体验")
            break
        default:
            return
        }
        afterStatus()
    }

    function applyProgress(stage, progress, tip) {
        if (gameState === GamePanel.GameStatePause)
            return
        if (gameState === GamePanel.GameStateOptimizing) {
            progressRight.setTip(tip)
            progressLeft.reset()
        } else if (gameState === GamePanel.GameStateRequiredComplete) {
            progressBar.value = progress
            progressLeft.setTip(tip)
        } else {
            progressBar.value = progress
            progressLeft.setTip(tip)
            progressRight.reset()
        }
        if (stage !== gameState) {
            gameState = stage
            updateStatus()
        }
    }

    function applyFenbaoProgress(name, totalSize, pct, stepCur, stepTotal, finish, speed) {
        fenbaoStarted = true
        if (name === "pkg") {
            if (gameState === GamePanel.GameStateRequiredComplete)
                return
            fenbaoCard.visible = true
            if (finish) {
                fenbaoCard.finished = true
            } else {
                fenbaoCard.progress = pct
                fenbaoCard.totalSize = totalSize
                fenbaoCard.speed = speed
            }
        }
        if (!finish)
            progressLeft.updateResDownload(name, stepCur, stepTotal)
    }

    function buttonClick() {
        gameCallBridge.checkPlatformUpdate(gameId)
    }

    function startClicked() {
        if (gameState === GamePanel.GameStateStart && !gameCallBridge.isUserLogged()) {
            buttonClickAck()
        } else if (gameState === GamePanel.GameStateOptimizing
                   || gameState === GamePanel.GameStateRequiredComplete) {
            gameCallBridge.cancelCompactWithoutAck(gameId)
        } else {
            buttonClick()
        }
    }

    function buttonClickAck() {
        lockPkgPanel(true)
        switch (gameState) {
        case GamePanel.GameStateUpdate:
            gameCallBridge.requestGameBuild(gameId)
            break
        case GamePanel.GameStateDownload:
            if (!installed && !pkgPanel.enoughSpace())
                gameCallBridge.diskSpaceNotEnough(gameId)
            else if (pkgPanel.limitPath())
                gameCallBridge.pathLengthExceed(gameId)
            else if (!quickUtil.isWritable(gameCallBridge.gameInstallPath(gameId)))
                gameCallBridge.diskPermissionNotEnough(gameId)
            else
                gameCallBridge.downloadGame(gameId, gameCallBridge.gameHalfDownload(gameId))
            break
        case GamePanel.GameStateStart:
            if (gameCallBridge.forceUninstall(gameId)) {
                gameCallBridge.forceUninstGame(gameId)
            } else if (gameCallBridge.isGameFolderEmpty(gameId)) {
                gameState = GamePanel.GameStateDownload
                gameCallBridge.setGameUninstall(gameId)
                readInstallState()
                resetUpdate()
                pkgPanel.updateStatus()
                updateStatus()
            } else {
                gameCallBridge.startGame(gameId)
            }
            break
        }
    }

    // The actions of a page that becomes the current one.
    function becomeCurrent() {
        if (gameState === GamePanel.GameStateStart) {
            if (gameCallBridge.forceUninstall(gameId))
                gameCallBridge.forceUninstGame(gameId)
            else
                gameCallBridge.requestGameBuild(gameId)
        } else if (gameState === GamePanel.GameStateDownload) {
            if (gameCallBridge.gameHalfDownload(gameId))
                gameCallBridge.downloadGame(gameId, true)
        }
    }

    function selectPackage(index) {
        gameCallBridge.setGameCurrentPkgIndex(gameId, index)
        readInstallState()
        if (gameCallBridge.gameVersionCode(gameId) === "")
            gameState = GamePanel.GameStateDownload
        else if (checkUpdate(index))
            gameState = GamePanel.GameStateUpdate
        else
            gameState = GamePanel.GameStateStart
        updateStatus()
        gameVersion.refresh()
        if (gameState === GamePanel.GameStateStart && onceflag)
            gameCallBridge.checkGameState(gameId)
    }

    // Whether the options of an installed game show: installed, in Start, and the button too.
    readonly property bool startOptions: installFinish && gameState === GamePanel.GameStateStart
                                         && downloadButton.buttonState === GamePanel.GameStateStart

    height: 196

    Timer {
        id: unlockTimer
        objectName: "pkgUnlockTimer"
        interval: 3000
        onTriggered: panel.lockPkgPanel(false)
    }

    Timer {
        id: exitTimer
        objectName: "exitTimer"
        interval: 5000
        onTriggered: panel.updateStatus()
    }

    Timer {
        id: updateTimer
        objectName: "updateCheckTimer"
        interval: 600000
        repeat: true
        running: panel.isCurrent
        onTriggered: {
            if (panel.gameState === GamePanel.GameStateStart) {
                gameCallBridge.checkGameUpdate(panel.gameId)
                gameCallBridge.checkGreyControl(panel.gameId)
            }
        }
    }

    Connections {
        target: gameCallBridge

        function onGameDownloadState(game, status) {
            if (panel.isMine(game))
                panel.applyDownloadStatus(status)
        }
        function onGameProgress(game, stage, progress, tip) {
            if (panel.isMine(game))
                panel.applyProgress(stage, progress, tip)
        }
        function onGameFenbaoProgress(game, name, totalSize, pct, stepCur, stepTotal, finish, speed) {
            if (panel.isMine(game))
                panel.applyFenbaoProgress(name, totalSize, pct, stepCur, stepTotal, finish, speed)
        }
        function onGameRunningState(game, state) {
            if (!panel.isMine(game))
                return
            if (state !== GamePanel.Closed) {
                panel.gameState = GamePanel.GameStateStarted
                panel.updateStatus()
            } else if (panel.gameState !== GamePanel.GameStateStart) {
                panel.gameState = GamePanel.GameStateStart
                gameCallBridge.checkGameEnginePatch(panel.gameId)
                panel.exitTimeout(true)
            }
        }
        function onGameUninstalled(game) {
            if (!panel.isMine(game))
                return
            panel.readInstallState()
            panel.gameState = GamePanel.GameStateDownload
            panel.resetUpdate()
            panel.updateStatus()
            gameVersion.refresh()
        }
        function onGameUpdateStatus(game, pkgIndex, update) {
            if (!panel.isMine(game))
                return
            panel.setUpdate(pkgIndex, update)
            if (update && pkgIndex === gameCallBridge.gameCurrentPkgIndex(panel.gameId)
                    && panel.gameState === GamePanel.GameStateStart) {
                panel.gameState = GamePanel.GameStateUpdate
                panel.updateButtonStatus()
            }
        }
        function onRequestForcePatch(game) {
            if (panel.isMine(game) && (panel.gameState === GamePanel.GameStateStart
                                       || panel.gameState === GamePanel.GameStateDownload
                                       || panel.gameState === GamePanel.GameStateUpdate))
                gameCallBridge.forcePatch(panel.gameId)
        }
        function onGameVisible(game, visible) {
            if (panel.onceflag || !panel.isMine(game) || !visible
                    || !gameCallBridge.isAllowRequest(game))
                return
            panel.onceflag = true
            panel.isCurrent = true
            panel.becomeCurrent()
        }
        function onSwitchGame(game) {
            if (!gameCallBridge.isAllowRequest(panel.gameId))
                return
            panel.onceflag = true
            const current = game === panel.gameId
            const changed = current !== panel.isCurrent
            panel.isCurrent = current
            if (changed && current)
                panel.becomeCurrent()
        }
        function onAnimateClickGame(game) {
            if (panel.isMine(game))
                panel.buttonClick()
        }
        function onStartGameDetach(game, handle) {
            if (!panel.isMine(game))
                return
            if (handle === 0) {
                panel.gameState = GamePanel.GameStateStart
                panel.updateStatus()
            } else {
                splash.show()
            }
        }
        function onStartGameShowup(game) {
            if (panel.isMine(game))
                splash.hide()
        }
        function onGameCrash(game, flag) {
            if (panel.isMine(game))
                dlssSupport.toggle(flag)
        }
        function onSwitchDXStatus(dx11) {
            gameCallBridge.setDX11Enabled(panel.gameId, dx11)
            dxSupport.reset()
        }
        function onCheckPlatFormUpdateAck(game, update) {
            if (!panel.isMine(game) || update)
                return
            if (panel.gameState === GamePanel.GameStateStart)
                gameCallBridge.checkVarskLogin(panel.gameId)
            else
                panel.buttonClickAck()
        }
        function onCheckVskLoginAck(game, success) {
            if (panel.isMine(game) && success)
                gameCallBridge.checkCrossDeviceLogin(panel.gameId)
        }
        function onCheckCrossDeviceLoginAck(game) {
            if (panel.isMine(game))
                panel.buttonClickAck()
        }
        function onUserLogged() {
            loginTip.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        Item {
            id: mainArea
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.minimumWidth: 1152
            Layout.maximumWidth: 1324
            Layout.alignment: Qt.AlignHCenter

            PauseToggle {
                id: pauseToggle
                objectName: "pauseToggle"
                x: 16
                anchors.bottom: progressLeft.top
                anchors.bottomMargin: 4
                visible: false
                onPaused: gameCallBridge.pauseGame(panel.gameId, pause)
            }

            ProgressInfoEx {
                id: progressLeft
                objectName: "progressLeft"
                x: 16
                anchors.bottom: parent.bottom
                displayNames: gameCallBridge.fenbaoDisplayNames()
            }

            ProgressInfo {
                id: progressRight
                objectName: "progressRight"
                anchors.right: parent.right
                anchors.rightMargin: 323
                y: parent.height - 50 - height / 2
            }

            RowLayout {
                anchors.fill: parent
                spacing: 0

                Item { Layout.preferredWidth: 32 }

                ColumnLayout {
                    Layout.preferredWidth: 778
                    Layout.alignment: Qt.AlignBottom
                    spacing: 0

                    Item {
                        id: pkgTipLine
                        objectName: "pkgTipLine"
                        Layout.preferredHeight: 22
                        visible: pkgPanel.visible && !pkgPanel.currentDownloaded
                    }

                    Item { Layout.preferredHeight: pkgTipLine.visible ? 4 : 26 }

                    PkgPanel {
                        id: pkgPanel
                        objectName: "pkgPanel"
                        gameId: panel.gameId
                        Layout.preferredWidth: 778
                        Layout.preferredHeight: 138
                        visible: !gameCallBridge.isAllPkgInstallFinish(panel.gameId)
                        onCurrentIndexChanged: panel.selectPackage(index)
                        onCurrentPkgChanged: pkgPath.desc = desc
                    }
                }

                Item { Layout.fillWidth: true }

                ColumnLayout {
                    id: rightColumn
                    Layout.preferredWidth: 243
                    Layout.fillHeight: true
                    spacing: 0

                    Item { Layout.fillHeight: true }

                    DLSSSupport {
                        id: dlssSupport
                        objectName: "dlssSupport"
                        gameId: panel.gameId
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredHeight: 24
                        visible: panel.startOptions
                    }

                    PkgPath {
                        id: pkgPath
                        objectName: "pkgPath"
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredWidth: 243
                        Layout.preferredHeight: 48
                        visible: panel.startOptions
                        onSwitchPkg: pkgPanel.visible = !pkgPanel.visible
                    }

                    DXSupport {
                        id: dxSupport
                        objectName: "dxSupport"
                        gameId: panel.gameId
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredWidth: 243
                        Layout.preferredHeight: 24
                        visible: panel.startOptions
                    }

                    GameProtocol {
                        id: gameProtocol
                        objectName: "gameProtocol"
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredHeight: 24
                        visible: !panel.installed && panel.gameState === GamePanel.GameStateDownload
                        onEvaluate: panel.updateButtonStatus()
                    }

                    FenbaoProgress {
                        id: fenbaoCard
                        objectName: "fenbaoCard"
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredWidth: 243
                        pause: pauseToggle.pause
                        onPaused: gameCallBridge.pauseGame(panel.gameId, pause)
                    }

                    Item {
                        Layout.preferredWidth: 243
                        Layout.preferredHeight: 44

                        DownloadButton {
                            id: downloadButton
                            objectName: "downloadButton"
                            gameId: panel.gameId
                            anchors.right: fenbaoSetting.visible ? fenbaoSetting.left : parent.right
                            anchors.rightMargin: fenbaoSetting.visible ? 11 : 0
                            onStart: panel.startClicked()
                            onLoginTip: loginTip.openAbove(downloadButton)
                            onLoginTipClosed: loginTip.close()
                        }

                        FenbaoSettingButton {
                            id: fenbaoSetting
                            objectName: "fenbaoSetting"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: panel.fenbaoStarted
                        }
                    }

                    GameVersion {
                        id: gameVersion
                        objectName: "gameVersion"
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredWidth: 243
                        Layout.preferredHeight: 18
                    }
                }

                Item { Layout.preferredWidth: 69 }
            }
        }

        Rectangle {
            id: progressBar
            objectName: "progressBar"

            property int value: 0

            Layout.fillWidth: true
            Layout.preferredHeight: 4
            visible: false
            color: "#4dffffff"

            Rectangle {
                objectName: "progressFill"
                height: parent.height
                width: parent.width * Math.max(0, Math.min(progressBar.value, 100)) / 100
                color: "#fcfcfc"
            }
        }
    }

    LoginTip {
        id: loginTip
        objectName: "loginTip"
    }

    LaunchSplash {
        id: splash
    }

    Component.onCompleted: {
        gameState = gameCallBridge.gameVersionCode(gameId) === "" ? GamePanel.GameStateDownload
                                                                 : GamePanel.GameStateStart
        gameCallBridge.checkGreyControl(gameId)
        readInstallState()
        updateStatus()
    }
}
