import QtQuick 2.15
import QtQuick.Controls 2.15

// The hidden games: one row per game, newest on top; a row goes only when the server has
// confirmed its restore, and the last one's removal asks to close the dialog.
Rectangle {
    id: root
    color: "#202124"

    signal sigRestoreGame(string gameId)
    signal sigHide()

    function append(item) {
        console.log("append: " + item.key)
        gameModel.append(item)
    }

    function indexOfKey(key) {
        for (var i = 0; i < gameModel.count; ++i) {
            if (gameModel.get(i).key === key)
                return i
        }
        return -1
    }

    function prepend(item) {
        if (indexOfKey(item.key) >= 0)
            return
        console.log("prepend: " + item.key)
        gameModel.insert(0, item)
    }

    function update(list) {
        gameModel.clear()
        for (var i = 0; i < list.length; ++i)
            gameModel.append(list[i])
    }

    function restore(gameIdText) {
        var index = indexOfKey(gameIdText)
        if (index >= 0) {
            console.log("iterate model data: " + index)
            gameModel.remove(index)
        }
        if (gameModel.count === 0)
            root.sigHide()
    }

    ListModel {
        id: gameModel
    }

    ListView {
        id: gameList
        objectName: "hiddenGameList"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: gameModel

        delegate: HiddenGameItem {
            gameId: model.key
            title: model.tittle
            icon: model.icon
            onRemove: {
                var index = root.indexOfKey(gameId)
                if (index >= 0) {
                    console.log("iterate model data -- " + index + " , with id -- " + gameId)
                    root.sigRestoreGame(gameId)
                }
            }
        }

        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "hiddenGameScrollBar"
            visible: gameModel.count > 3
            rightPadding: active ? 3 : 4
            contentItem: Rectangle {
                implicitWidth: scrollBar.active ? 6 : 4
                radius: width / 2
                color: scrollBar.active ? "#99ffffff" : "#3cffffff"
            }
        }
    }
}
