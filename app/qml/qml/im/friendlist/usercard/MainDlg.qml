import QtQuick 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15

// One user's card: a frameless window beside the strip that hides when it loses activation.
Window {
    id: root

    property string userID: ""
    property bool isMyself: false
    // Set for a moment after the card hid itself, so that the click that hid it does not reopen it.
    property bool blockAccess: false
    property int blockInterval: 200
    readonly property int panelWidth: 360
    readonly property int maxPanelHeight: 370
    readonly property int shadowRadius: 20
    readonly property int shadowOffset: -8
    property int panelHeight: 108
    property alias profile: profile
    property alias games: games

    // The card hid; `changed` tells whether the user's state changed while it was shown.
    signal cardHidden(string uid, bool changed, bool online, bool gaming)

    function heightFor(count) {
        if (count === 0)
            return 108
        return count > 3 ? maxPanelHeight : 142 + 76 * count
    }

    function loadUserInfo(uid, isSelf, pos) {
        userID = uid
        isMyself = isSelf
        profile.userID = uid
        profile.stateChanged = false
        x = pos.x - panelWidth + 8 - shadowRadius
        var top = pos.y
        var found = callBridge.findGameAccount(uid)
        var accounts = found.game_accounts ? found.game_accounts : []
        if (found.has_local > 0) {
            games.visible = accounts.length > 0
            games.showList(accounts)
            panelHeight = heightFor(accounts.length)
        } else {
            games.visible = true
            games.showLoading()
            panelHeight = maxPanelHeight
        }
        var area = callBridge.getMainWindowRect()
        if (top + panelHeight > area.y + area.height)
            top = area.y + area.height - panelHeight - 12
        y = top
        if (isSelf)
            profile.fillSelf(callBridge.getUserInfo())
        else
            profile.fillOther(callBridge.usrBaseInfo(uid))
        callBridge.requestGameAccount(uid)
        callBridge.requestUpdateFriend(uid)
    }

    function showAccounts(accounts, basic) {
        profile.updateStatus({ online: profile.online, gaming: !!basic.gaming })
        games.showList(accounts)
        games.visible = accounts.length > 0
        panelHeight = heightFor(accounts.length)
        show()
        raise()
        requestActivate()
    }

    function hideCard() {
        if (!visible)
            return
        blockAccess = true
        hide()
        unblock.restart()
        cardHidden(userID, profile.stateChanged, profile.online, profile.gaming)
    }

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    width: panelWidth + 2 * shadowRadius
    height: panelHeight + 2 * shadowRadius
    visible: false

    onActiveChanged: if (!active) hideCard()

    Timer {
        id: unblock
        interval: root.blockInterval
        onTriggered: root.blockAccess = false
    }

    DropShadow {
        anchors.fill: panel
        source: panel
        verticalOffset: -root.shadowOffset
        radius: root.shadowRadius
        samples: 41
        color: "#B2000000"
    }

    Rectangle {
        id: panel
        objectName: "cardPanel"
        width: root.panelWidth
        height: root.panelHeight
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.shadowOffset
        radius: 8
        color: "#242529"
        border.width: 1
        border.color: "#464649"
        clip: true

        // A press outside the remark field ends its editing.
        MouseArea {
            anchors.fill: parent
            onPressed: panel.forceActiveFocus()
        }

        UserProfile {
            id: profile
            objectName: "userProfile"
            x: 16
            y: 16
            onHideRequested: root.hideCard()
        }

        GameProfile {
            id: games
            objectName: "gameProfile"
            x: 16
            anchors.top: profile.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            width: parent.width - 17
            onGameClicked: {
                root.hideCard()
                callBridge.openGameDetailPage(appId)
            }
            onRolesClicked: {
                root.hideCard()
                callBridge.openPlayerMainPage(root.userID, appId)
            }
        }
    }
}
