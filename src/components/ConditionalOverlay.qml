import QtQuick

// An overlay laid over its parent only while `active` is true (the flag, or a device test:
// `DeviceOptions.appliesOn(set)` of Orvane.Shell). Nothing of it is built while
// it is false. The overlay keeps its own size and sits at `alignment` within the parent.
Loader {
    id: overlay

    property int alignment: Qt.AlignCenter

    active: false
    z: 1
    x: {
        if (!parent)
            return 0
        if (alignment & Qt.AlignLeft)
            return 0
        if (alignment & Qt.AlignRight)
            return parent.width - width
        return (parent.width - width) / 2
    }
    y: {
        if (!parent)
            return 0
        if (alignment & Qt.AlignTop)
            return 0
        if (alignment & Qt.AlignBottom)
            return parent.height - height
        return (parent.height - height) / 2
    }
}
