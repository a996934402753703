import QtQuick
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

    Rectangle {
        id: disc

        objectName: "badgeDisc"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 100 * selector.unit
        height: width
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.2)

        // A blur takes the see-through disc's own alpha: a fifth of its black.
        DiscShadow {
            opacity: 0.2 * disc.color.a
        }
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
