import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."

// The received requests.
ListView {
    id: root

    signal agree(int requestId)
    signal ignore(int requestId)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: ListModel {}

    ScrollBar.vertical: ScrollBarThin {
        visible: root.count > 3
    }

    delegate: FriendRequestItem {
        width: root.width
        requestId: model.request_id
        name: model.name
        avatar: model.avatar
        onAgree: root.agree(requestId)
        onIgnore: root.ignore(requestId)
    }
}
