import QtQuick 2.15

// Owns the user cards, one window per user, opens them and routes the replies to them.
Item {
    id: root

    property var windows: ({})
    property string currentUserId: ""
    property string myUserId: ""
    property bool networkConnected: true

    function cardOf(uid) {
        if (uid === "")
            return null
        var card = windows[uid]
        if (!card) {
            card = cardComponent.createObject(root)
            card.cardHidden.connect(reportHidden)
            windows[uid] = card
        }
        return card
    }

    function userClicked(uid, isSelf, pos) {
        if (!networkConnected) {
            callBridge.networkOfflineToast()
            return
        }
        var me = callBridge.getUserInfo().uid
        if (me !== myUserId) {
            myUserId = me
            callBridge.requestGameProfiles()
        }
        var card = cardOf(uid)
        if (!card)
            return
        if (uid === currentUserId) {
            if (!card.blockAccess)
                card.loadUserInfo(uid, isSelf, pos)
        } else {
            currentUserId = uid
            card.loadUserInfo(uid, isSelf, pos)
        }
    }

    function clearWindows() {
        for (var uid in windows)
            windows[uid].destroy()
        windows = {}
    }

    function reportHidden(uid, changed, online, gaming) {
        if (changed)
            callBridge.onlinersAck([{ uid: uid, gaming: gaming, online: online }])
    }

    function shownCard(uid) {
        var card = windows[String(uid)]
        return card && card.userID === String(uid) ? card : null
    }

    Component {
        id: cardComponent

        MainDlg {}
    }

    Connections {
        target: callBridge

        function onGameAccountsAck(accounts, basic) {
            var card = root.shownCard(basic.uid)
            if (card)
                card.showAccounts(accounts, basic)
        }

        function onUpdateFriendAck(record) {
            var card = root.shownCard(record.uid)
            if (card)
                card.profile.updateFriend(record)
        }

        function onUpdateOnlinersAck(records) {
            for (var i = 0; i < records.length; ++i) {
                var card = root.shownCard(records[i].uid)
                if (card)
                    card.profile.updateStatus(records[i])
            }
        }

        function onNickNameModifiedAck(result) {
            var card = root.shownCard(result.userId)
            if (card && !result.result)
                card.profile.revertRemark(result.orig_remark_name ? String(result.orig_remark_name) : "")
        }

        function onNetworkRestore(up) {
            root.networkConnected = up
        }
    }
}
