import QtQuick

// Lays a field over its placeholder: the placeholder shows at full opacity while `when`
// holds and at 0 otherwise, and keeps its place in the layout either way, so the row never
// changes size as the viewer types. The field is the content and fills the item.
Item {
    id: root

    property bool when: false
    // Where the placeholder sits: a horizontal and a vertical Qt.Alignment flag.
    property int alignment: Qt.AlignLeft | Qt.AlignVCenter
    property Component placeholder
    default property alias content: field.data
    readonly property alias placeholderItem: shown.item

    implicitWidth: Math.max(shown.implicitWidth, field.childrenRect.width)
    implicitHeight: Math.max(shown.implicitHeight, field.childrenRect.height)

    Loader {
        id: shown

        objectName: "placeholder"
        sourceComponent: root.placeholder
        opacity: root.when ? 1 : 0
        x: root.alignment & Qt.AlignRight ? root.width - width
         : root.alignment & Qt.AlignHCenter ? (root.width - width) / 2 : 0
        y: root.alignment & Qt.AlignTop ? 0
         : root.alignment & Qt.AlignBottom ? root.height - height : (root.height - height) / 2
    }

    Item {
        id: field

        anchors.fill: parent
    }
}
