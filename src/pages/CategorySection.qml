import QtQuick
import Orvane.Components
import Orvane.Pages

// One library row of the home page: the library's name with a button that opens the whole
// library, and a strip of poster cards of its latest items. Left and Right move along the
// strip, which keeps its card when the focus leaves the row and comes back; Up from the
// strip reaches the header button.
FocusScope {
    id: section

    // The row as the library rows' model gives it.
    required property string title
    required property string icon
    // The library (an ORVXAlbumModel), pushed by the header button.
    required property var album
    // The latest items, a MediaListModel.
    required property var items
    // Tells this row's transition sources apart from another row's with the same item.
    readonly property string ns: "category-" + section.title + "-" + Math.random().toString(36).slice(2)
    property QtObject navigator: null
    readonly property alias strip: strip
    readonly property alias headerButton: headerButton

    implicitWidth: parent ? parent.width : 1920
    implicitHeight: column.implicitHeight

    function enter() {
        strip.forceActiveFocus()
    }

    function openAlbum() {
        if (section.navigator)
            section.navigator.navigate(HomePageSupport.albumRoute(section.album))
    }

    Column {
        id: column

        width: section.width
        spacing: 16

        Item {
            width: section.width - 160
            x: 80
            height: Math.max(headerTitle.implicitHeight, headerButton.implicitHeight)

            Row {
                id: headerTitle

                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: section.icon
                    size: FontSize.title
                }
                Text {
                    objectName: "sectionTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                    font.weight: Font.DemiBold
                }
            }

            TVButton {
                id: headerButton

                objectName: "sectionHeaderButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: section.title
                onClicked: section.openAlbum()
                KeyNavigation.down: strip
                contentItem: SymbolImage {
                    name: "chevron.right"
                    size: FontSize.title
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }

        ListView {
            id: strip

            objectName: "sectionStrip"
            width: section.width
            // The poster, its title and the focus padding.
            height: 332 + 16 + 44
            orientation: ListView.Horizontal
            spacing: 12
            leftMargin: 72
            rightMargin: 72
            focus: true
            keyNavigationEnabled: true
            highlightMoveDuration: 200
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 72
            preferredHighlightEnd: width - 72
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            model: section.items
            MediaItemTemplate.style: MediaItemCardStyle {}
            Keys.onUpPressed: event => {
                headerButton.forceActiveFocus()
            }

            delegate: MediaItemTemplateView {
                required property var model

                objectName: "sectionCard"
                focus: ListView.isCurrentItem
                item: model.item
                onActivated: {
                    if (section.navigator)
                        section.navigator.navigate(HomePageSupport.mediaRoute(item, section.ns))
                }
            }
        }
    }
}
