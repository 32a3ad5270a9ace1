import QtQuick 2.15
import "../../../component/loading"

// The request tab: the requests others sent, fetched page after page when the window opens.
Item {
    id: root

    readonly property int pageSize: 30
    // Pages received since the list was started.
    property int pages: 0
    property alias requests: content

    function refreshTitle() {
        var count = callBridge.getFriendRequestCount()
        title.text = quickUtil.tr("friend-requests") + (count > 0 ? "(" + count + ")" : "")
    }

    function showList(shown) {
        content.visible = shown
        empty.visible = !shown
    }

    function start() {
        refreshTitle()
        if (callBridge.getFriendRequestCount() > 0) {
            showList(true)
            content.model.clear()
            pages = 0
            callBridge.requestFriendRequestList(true)
        } else {
            showList(false)
        }
    }

    function removeRow(requestId) {
        for (var i = 0; i < content.model.count; ++i) {
            if (content.model.get(i).request_id === requestId) {
                var userId = content.model.get(i).user_id
                content.model.remove(i)
                if (content.model.count === 0)
                    showList(false)
                return userId
            }
        }
        return ""
    }

    Text {
        id: title
        objectName: "requestTitle"
        x: 14
        y: 14
        font.pixelSize: 16
        lineHeight: 28
        lineHeightMode: Text.FixedHeight
        color: "#F5F5F5"
    }

    FriendRequestContent {
        id: content
        objectName: "requestList"
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onAgree: {
            callBridge.requestApproveFriendRequest(requestId)
            loading.visible = true
        }
        onIgnore: {
            callBridge.requestRejectFriendRequest(requestId)
            loading.visible = true
        }
    }

    NoRequest {
        id: empty
        objectName: "noRequest"
        anchors.centerIn: parent
        visible: false
    }

    Item {
        id: loading
        objectName: "requestLoading"
        width: 32
        height: 32
        anchors.centerIn: parent
        visible: false

        Loading {}
    }

    Connections {
        target: callBridge

        function onFriendRequestListAck(rows) {
            root.pages += 1
            for (var i = 0; i < rows.length; ++i) {
                content.model.append({
                    request_id: Number(rows[i].request_id), user_id: String(rows[i].user_id),
                    name: String(rows[i].name), avatar: rows[i].avatar ? String(rows[i].avatar) : ""
                })
            }
            // A late empty page leaves the rows already shown.
            if (content.model.count === 0)
                root.showList(false)
            if (root.pages * root.pageSize < callBridge.getFriendRequestCount())
                callBridge.requestFriendRequestList(false)
            loading.visible = false
        }

        function onApproveFriendRequestAck(record) {
            var userId = root.removeRow(Number(record.requestId))
            if (userId !== "")
                callBridge.agreeFriendRequest(userId)
            quickUtil.toast(1, quickUtil.tr("friend-requests-approve"))
            loading.visible = false
        }

        function onRejectFriendRequestAck(record) {
            root.removeRow(Number(record.requestId))
            loading.visible = false
        }

        function onFriendRequestCountAck(count) {
            root.refreshTitle()
        }

        function onServerError(message) {
            loading.visible = false
        }
    }
}
