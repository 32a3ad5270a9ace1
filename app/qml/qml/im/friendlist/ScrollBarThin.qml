import QtQuick 2.15
import QtQuick.Controls 2.15

// The lists' thin scroll bar, wider and lighter while in use.
ScrollBar {
    id: bar

    policy: ScrollBar.AsNeeded
    contentItem: Rectangle {
        implicitWidth: bar.active ? 6 : 4
        radius: width / 2
        color: bar.active ? "#99ffffff" : "#3cffffff"
    }
}
