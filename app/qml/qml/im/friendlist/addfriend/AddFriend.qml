import QtQuick 2.15
import "../../../component/searchbar"
import "../../../component/loading"

// The search tab: a search by profile name or e-mail, and friend requests to the results.
Item {
    id: root

    // Set while a load-more search is waiting for its reply.
    property bool loadingMore: false
    property alias searchBar: searchBar
    property alias results: results

    function showSelfInfo() {
        selfInfo.visible = !callBridge.isTourist()
        results.visible = false
        noResult.visible = false
    }

    function showOnly(item) {
        selfInfo.visible = item === selfInfo
        results.visible = item === results
        noResult.visible = item === noResult
    }

    function search(text) {
        if (text === "") {
            showSelfInfo()
            return
        }
        loadingMore = false
        callBridge.requestUserSearch(text, false)
        loading.visible = true
    }

    function reset() {
        searchBar.reset()
        results.model.clear()
        showOnly(selfInfo)
        loading.visible = false
    }

    Text {
        id: title
        x: 14
        y: 14
        text: quickUtil.tr("add-friends")
        font.pixelSize: 16
        lineHeight: 28
        lineHeightMode: Text.FixedHeight
        color: "#F5F5F5"
    }

    CommonSearchBar {
        id: searchBar
        objectName: "searchBar"
        anchors.top: title.bottom
        anchors.topMargin: 5
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        onSearchEditEnd: root.search(text)
    }

    Item {
        id: area
        anchors.top: searchBar.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        SelfInfo {
            id: selfInfo
            objectName: "selfInfo"
            y: 4
        }

        FriendContent {
            id: results
            objectName: "searchResults"
            anchors.fill: parent
            visible: false
            onLoadMore: {
                if (root.loadingMore)
                    return
                root.loadingMore = true
                callBridge.requestUserSearch(searchBar.text, true)
                loading.visible = true
            }
            onRequestClicked: {
                callBridge.requestAddFriendRequest(uid)
                loading.visible = true
            }
        }

        NoSearchResult {
            id: noResult
            objectName: "noSearchResult"
            anchors.centerIn: parent
            visible: false
        }

        Item {
            id: loading
            objectName: "searchLoading"
            width: 32
            height: 32
            anchors.centerIn: parent
            visible: false

            Loading {}
        }
    }

    Connections {
        target: callBridge

        function onUserSearchAck(rows) {
            if (rows.length > 0) {
                if (!root.loadingMore)
                    results.model.clear()
                for (var i = 0; i < rows.length; ++i) {
                    results.model.append({
                        uid: String(rows[i].uid), name: String(rows[i].name),
                        email: rows[i].email ? String(rows[i].email) : "",
                        avatar: rows[i].avatar ? String(rows[i].avatar) : "",
                        friend_type: Number(rows[i].friend_type)
                    })
                }
                root.showOnly(results)
            } else if (!root.loadingMore) {
                results.model.clear()
                root.showOnly(noResult)
            }
            root.loadingMore = false
            loading.visible = false
        }

        function onAddFriendRequestAck(record) {
            for (var i = 0; i < results.model.count; ++i) {
                if (results.model.get(i).uid === String(record.userId))
                    results.model.setProperty(i, "friend_type", 2)
            }
            loading.visible = false
        }

        function onServerError(message) {
            loading.visible = false
        }
    }
}
