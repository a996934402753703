import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components
import Orvane.Pages

// The site's type at the top of the editor: the type's picture on a pale disc. The type
// cannot be changed here; an unknown type shows Emby's badge.
Item {
    id: selector

    // The stored type's raw text.
    property string siteType
    property real unit: 2
    readonly property var badge: SiteTypeBadge.badge(siteType)
    readonly property string icon: badge.icon
    readonly property color tint: badge.tint

    implicitWidth: parent ? parent.width : disc.width
    implicitHeight: disc.height

    // The shadow is a copy behind the disc, so the disc shows where effects are not drawn.
    DropShadow {
        anchors.fill: disc
        source: disc
        color: Qt.rgba(0, 0, 0, 0.2)
        radius: 10 * selector.unit
        samples: 21
    }

    Rectangle {
        id: disc

        objectName: "badgeDisc"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 100 * selector.unit
        height: width
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.2)
    }

    SymbolImage {
        objectName: "badgeIcon"
        anchors.centerIn: disc
        name: selector.icon
        size: (selector.badge.iconIsAsset ? 64 : 40) * selector.unit
        color: selector.tint
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: selector.siteType
}
