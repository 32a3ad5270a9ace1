import QtQuick 2.15

// The panel's main button: its text follows the button state, it reports every state to the
// native side and, in the start states, offers the QR-code sign-in with another account.
Item {
    id: button

    required property int gameId
    property int buttonState: GamePanel.GameStateDownload
    property bool disabled: false
    // A click during optimisation or with the required resources complete starts the game once
    // the state comes back to Start.
    property bool autoStart: false
    property bool useOtherAccount: false
    readonly property string text: label.text

    signal start()
    signal loginTip()
    signal loginTipClosed()

    readonly property string buttonPath: "qrc:/png/png/game/button/"

    function isStartFace(state) {
        return state === GamePanel.GameStateStart || state === GamePanel.GameStateOptimizing
               || state === GamePanel.GameStateRequiredComplete
    }

    function startText() {
        return quickUtil.tr(useOtherAccount ? "scan_code_to_log_game" : "k6_tarujianghu")
    }

    function textOf(state) {
        switch (state) {
        case GamePanel.GameStateCheckGame: return quickUtil.tr("k6_check_game")
        case GamePanel.GameStateCheckUpdate: return quickUtil.tr("k6_check_patch")
        case GamePanel.GameStateDownloading: return quickUtil.tr("k6_downloading")
        case GamePanel.GameStatePause: return quickUtil.tr("k6_download_paused")
        case GamePanel.GameStateStarted: return quickUtil.tr("k6_zhengzaijianghu")
        case GamePanel.GameStateUpdate: return quickUtil.tr("k6_update_game")
        case GamePanel.GameStateCleaning: return quickUtil.tr("k6_cleaning")
        }
        return label.text
    }

    function updateStatus(state) {
        buttonState = state
        qrDecoration.visible = false
        accountSwitch.visible = false
        callBridge.setQrCodeTipsVisible(gameId, false)
        gameCallBridge.syncGameState(gameId, state)
        if (state === GamePanel.GameStateCheckGame) {
            if (!gameCallBridge.existDownloadTip(gameId) && !gameCallBridge.isUserLogged())
                loginTip()
        } else if (state === GamePanel.GameStateDownload) {
            loginTipClosed()
            label.text = quickUtil.tr(gameCallBridge.isHalfDownload(gameId) ? "continue-download"
                                                                            : "k6_install_game")
            return
        } else if (isStartFace(state)) {
            loginTipClosed()
            callBridge.setQrcodeTipsState(gameId)
            accountSwitch.visible = callBridge.isSupportQrCode(gameId)
            useOtherAccount = callBridge.isLoginUseOtherAccount(gameId)
            qrDecoration.visible = useOtherAccount
            label.text = startText()
            if (state === GamePanel.GameStateStart && autoStart) {
                autoStart = false
                start()
            }
            return
        }
        label.text = textOf(state)
    }

    function setDisabled(disable) {
        switch (buttonState) {
        case GamePanel.GameStateDownload:
            disabled = disable
            break
        case GamePanel.GameStateStart:
        case GamePanel.GameStateUpdate:
        case GamePanel.GameStateOptimizing:
        case GamePanel.GameStateRequiredComplete:
            disabled = false
            break
        default:
            disabled = true
        }
        plate.source = buttonPath + (disabled ? "game_button_disable.png" : "game_button_normal.png")
    }

    width: 196
    height: 44

    Image {
        id: plate
        objectName: "buttonPlate"
        anchors.fill: parent
        source: button.buttonPath + "game_button_normal.png"
    }

    Image {
        id: qrDecoration
        objectName: "qrDecoration"
        width: 44
        height: 44
        anchors.right: parent.right
        visible: false
        source: button.buttonPath + "qrcode_bk.png"
    }

    Text {
        id: label
        objectName: "buttonText"
        anchors.centerIn: parent
        // Clear of the switch icon and the QR decoration at the sides.
        width: parent.width - 2 * (qrDecoration.visible ? qrDecoration.width + 4
                                   : accountSwitch.visible ? accountSwitch.width + 4 : 8)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        font.family: fontKestrune.name
        font.pixelSize: 22
        font.letterSpacing: qrDecoration.visible ? 1 : 4
        elide: Text.ElideRight
        color: button.disabled ? "#3d3c3b" : "#030919"
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        enabled: !button.disabled
        cursorShape: Qt.PointingHandCursor
        onPressed: plate.source = button.buttonPath + "game_button_press.png"
        onReleased: plate.source = button.buttonPath + "game_button_hover.png"
        onEntered: plate.source = button.buttonPath + "game_button_hover.png"
        onExited: plate.source = button.buttonPath + "game_button_normal.png"
        onClicked: {
            if (button.buttonState === GamePanel.GameStateOptimizing
                    || button.buttonState === GamePanel.GameStateRequiredComplete)
                button.autoStart = true
            button.start()
        }
    }

    Item {
        id: accountSwitch
        objectName: "accountSwitch"
        width: 28
        height: 28
        visible: false

        readonly property string prefix: button.useOtherAccount ? "qrcode_back_" : "qrcode_check_"

        Image {
            id: switchImage
            objectName: "accountSwitchImage"
            anchors.fill: parent
            source: button.buttonPath + accountSwitch.prefix
                    + (switchArea.pressed ? "press" : switchArea.containsMouse ? "hover" : "normal")
                    + ".png"
        }

        MouseArea {
            id: switchArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                button.useOtherAccount = !button.useOtherAccount
                callBridge.setQrCodeTipsVisible(button.gameId, false)
                callBridge.addQrCodeTipsRepository(button.gameId)
                callBridge.setLoginUseOtherAccount(button.gameId, button.useOtherAccount)
                callBridge.handleQrCodeQustionWindow(button.gameId)
                qrDecoration.visible = button.useOtherAccount
                label.text = button.startText()
            }
        }
    }
}
