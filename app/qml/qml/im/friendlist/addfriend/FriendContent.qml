import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."

// The search results; reaching the end of the list asks for more.
ListView {
    id: root

    signal loadMore()
    signal requestClicked(string uid)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: ListModel {}

    onContentYChanged: {
        if (contentHeight > height && contentY + height >= contentHeight - 0.5)
            loadMore()
    }

    ScrollBar.vertical: ScrollBarThin {
        visible: root.count > 3
    }

    delegate: FriendItem {
        width: root.width
        uid: model.uid
        name: model.name
        email: model.email
        avatar: model.avatar
        friendType: model.friend_type
        onRequestClicked: root.requestClicked(uid)
    }
}
