import QtQuick 2.15

// The friends strip; its list comes with the friends pages.
Item {
}
