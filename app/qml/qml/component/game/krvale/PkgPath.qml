import QtQuick 2.15

// "Current resources": the label over the current package's switcher.
Column {
    id: pkgPath

    property alias desc: switcher.desc

    signal switchPkg()

    spacing: 0

    Text {
        height: 24
        verticalAlignment: Text.AlignVCenter
        text: quickUtil.tr("k6_resource")
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#999999"
    }

    PkgSwitcher {
        id: switcher
        objectName: "pkgSwitcher"
        width: pkgPath.width
        onSwitchPkg: pkgPath.switchPkg()
    }
}
