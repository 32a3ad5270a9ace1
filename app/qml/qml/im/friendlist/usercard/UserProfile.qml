import QtQuick 2.15

// The card's upper part: avatar, shown name, profile name and online line.
Item {
    id: root

    property string userID: ""
    property bool isMyself: false
    property string profileName: ""
    property bool online: false
    property bool gaming: false
    property int deviceCount: 1
    // Set when the online or playing state changed while the card was filled.
    property bool stateChanged: false
    property alias remark: remark

    signal hideRequested()

    function onlineText() {
        if (isMyself)
            return deviceCount === 1 ? quickUtil.tr("online")
                                     : quickUtil.tr("device_online_no_text").arg(deviceCount)
        return gaming ? quickUtil.tr("game_online") : quickUtil.tr("user_game_online")
    }

    function showProfileName(shown) {
        nick.text = profileName
        nick.visible = shown
    }

    function fillOther(record) {
        isMyself = false
        profileName = record.name !== undefined ? String(record.name) : ""
        var remarkName = record.remark_name !== undefined ? String(record.remark_name) : ""
        remark.shownName = remarkName !== "" ? remarkName : profileName
        showProfileName(remark.shownName !== profileName)
        avatar.avatar = record.avatar !== undefined ? String(record.avatar) : ""
        online = !!record.online
        gaming = !!record.gaming
        deviceCount = record.client_device_count !== undefined ? Number(record.client_device_count) : 1
    }

    function fillSelf(user) {
        isMyself = true
        profileName = String(user.name)
        remark.shownName = profileName
        showProfileName(false)
        avatar.avatar = String(user.avatar)
        online = true
        gaming = !!user.gaming
    }

    function noteState(nowOnline, nowGaming) {
        if (nowOnline !== online || nowGaming !== gaming)
            stateChanged = true
    }

    // A fresh record of the card's user (updateFriendAck).
    function updateFriend(record) {
        if (record.avatar && record.avatar !== avatar.avatar)
            avatar.avatar = String(record.avatar)
        if (record.client_device_count !== undefined)
            deviceCount = Number(record.client_device_count)
        if (isMyself) {
            if (record.name && record.name !== profileName) {
                profileName = String(record.name)
                remark.shownName = profileName
            }
            return
        }
        if (record.remark_name && record.remark_name !== remark.shownName)
            remark.shownName = String(record.remark_name)
        if (record.name) {
            profileName = String(record.name)
            if (record.remark_name && record.remark_name !== record.name)
                showProfileName(true)
        }
        noteState(!!record.online, !!record.gaming)
        online = !!record.online
        gaming = !!record.gaming
    }

    // A status of the card's user (updateOnlinersAck).
    function updateStatus(record) {
        var nowOnline = isMyself ? true : !!record.online
        noteState(nowOnline, !!record.gaming)
        online = nowOnline
        gaming = !!record.gaming
        if (record.client_device_count !== undefined)
            deviceCount = Number(record.client_device_count)
    }

    // The user's own edit of the remark name, reported to the server.
    function applyRemark(text) {
        if (text === "" || text === profileName) {
            remark.shownName = profileName
            showProfileName(false)
        } else {
            showProfileName(true)
        }
        callBridge.requestModifyNickName(userID, text)
    }

    // The server refused the remark name: the previous one is shown again.
    function revertRemark(originalRemark) {
        remark.shownName = originalRemark !== "" ? originalRemark : profileName
        showProfileName(remark.shownName !== profileName)
    }

    width: 328
    height: 76

    UserAvatar {
        id: avatar
        objectName: "cardAvatar"
        anchors.verticalCenter: parent.verticalCenter
        isMyself: root.isMyself
        online: root.online
        onClicked: {
            root.hideRequested()
            if (root.isMyself)
                callBridge.processAccountAction(true)
            else
                callBridge.openPlayerMainPage(root.userID, 0)
        }
    }

    Column {
        id: names
        x: avatar.width + 12
        width: 232
        anchors.verticalCenter: parent.verticalCenter

        HoverHandler {
            id: namesHover
        }

        UserRemarkName {
            id: remark
            objectName: "remarkName"
            width: parent.width
            isMyself: root.isMyself
            profileName: root.profileName
            nameHovered: namesHover.hovered
            onRemarkEdited: root.applyRemark(text)
            onOwnNameClicked: {
                root.hideRequested()
                callBridge.processAccountAction(true)
            }
        }

        UserNickName {
            id: nick
            objectName: "profileName"
            width: parent.width
            visible: false
        }

        UserOnLineText {
            objectName: "onlineLine"
            visible: root.online || (!root.isMyself && root.gaming)
            text: root.onlineText()
        }
    }
}
