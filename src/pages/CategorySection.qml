import QtQuick
import Orvane.Components
import Orvane.Pages

// One library row of the home page: the library's name with a button that opens the whole
// library, and a strip of poster cards of its latest items. Left and Right move along the
// strip, which keeps its card when the focus leaves the row and comes back; Up from the
// strip reaches the header button. The strip and its cards exist only while the row is near
// the screen (or holds the remote); the row keeps its height and its place in the strip
// meanwhile, so the page neither moves nor loses the card the remote was on.
FocusScope {
    // Not `section`: inside the strip's own component that name is the list's property.
    id: libraryRow

    // The row as the library rows' model gives it.
    required property string title
    required property string icon
    // The library (an ORVXAlbumModel), pushed by the header button.
    required property var album
    // The latest items, a MediaListModel.
    required property var items
    // Tells this row's transition sources apart from another row's with the same item.
    readonly property string ns: "category-" + libraryRow.title + "-" + Math.random().toString(36).slice(2)
    property QtObject navigator: null
    // Whether the row is near enough to the screen to need its cards; set by the host once
    // it knows where the row is.
    property bool near: true
    // Whether the host draws the row. The cards of a row made ahead, near the screen but not
    // drawn, lay out their titles only once the row has been drawn: a title in a script of
    // its own would otherwise load that script's fonts for a row no one has seen.
    property bool drawn: true
    // From the first time the row is drawn on, its cards show their titles.
    property bool titled: false
    onDrawnChanged: if (drawn) titled = true
    Component.onCompleted: if (drawn) titled = true
    // The strip, or null while the row is far from the screen.
    readonly property Item strip: stripLoader.item
    readonly property alias headerButton: headerButton
    // Where the strip was when it was last let go: its current card and how far it was
    // scrolled, given back to the strip made next.
    property int keptIndex: 0
    property real keptX: NaN
    // Set while `enter` makes the strip of a row that is far away.
    property bool entering: false

    implicitWidth: parent ? parent.width : 1920
    implicitHeight: column.implicitHeight

    function enter() {
        entering = true
        stripLoader.forceActiveFocus()
        entering = false
    }

    function openAlbum() {
        if (libraryRow.navigator)
            libraryRow.navigator.navigate(HomePageSupport.albumRoute(libraryRow.album))
    }

    Column {
        id: column

        width: libraryRow.width
        spacing: 16

        Item {
            width: libraryRow.width - 160
            x: 80
            height: Math.max(headerTitle.implicitHeight, headerButton.implicitHeight)

            Row {
                id: headerTitle

                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: libraryRow.icon
                    size: FontSize.title
                }
                Text {
                    objectName: "sectionTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: libraryRow.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                    font.weight: Font.DemiBold
                }
            }

            // A viewer who rests on the button is likely to open the library: its stored list
            // is read meanwhile, so the album page need not wait for it. Passing over the
            // button on the way up the page reads nothing.
            Timer {
                interval: 250
                running: headerButton.activeFocus
                onTriggered: HomePageSupport.readAlbumAhead(libraryRow.album)
            }

            TVButton {
                id: headerButton

                objectName: "sectionHeaderButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: libraryRow.title
                onClicked: libraryRow.openAlbum()
                onActiveFocusChanged: if (!activeFocus) HomePageSupport.forgetAlbumReadAhead(libraryRow.album)
                KeyNavigation.down: stripLoader
                contentItem: SymbolImage {
                    name: "chevron.right"
                    size: FontSize.title
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }

        Loader {
            id: stripLoader

            width: libraryRow.width
            // The poster, its title and the focus padding: the same made or not.
            height: 332 + 16 + 44
            focus: true
            active: libraryRow.near || libraryRow.activeFocus || libraryRow.entering
            sourceComponent: ListView {
                id: strip

                // Set once the strip is back where the last strip of this row was; from then on
                // it keeps the row told where it is.
                property bool placed: false

                objectName: "sectionStrip"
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
                model: libraryRow.items
                MediaItemTemplate.style: MediaItemCardStyle {
                    titled: libraryRow.titled
                }
                Keys.onUpPressed: event => {
                    headerButton.forceActiveFocus()
                }
                onCurrentIndexChanged: if (placed) libraryRow.keptIndex = currentIndex
                onContentXChanged: if (placed) libraryRow.keptX = contentX
                // Back where the last strip was, without a move; a list that got shorter
                // meanwhile shows its last card.
                Component.onCompleted: {
                    if (libraryRow.keptIndex < count) {
                        if (!isNaN(libraryRow.keptX))
                            contentX = libraryRow.keptX
                        currentIndex = libraryRow.keptIndex
                    } else if (count > 0) {
                        currentIndex = count - 1
                        positionViewAtIndex(currentIndex, ListView.Contain)
                    }
                    placed = true
                }

                delegate: MediaItemTemplateView {
                    required property var model

                    objectName: "sectionCard"
                    focus: ListView.isCurrentItem
                    item: model.item
                    onActivated: {
                        if (libraryRow.navigator)
                            libraryRow.navigator.navigate(HomePageSupport.mediaRoute(item, libraryRow.ns))
                    }
                }
            }
        }
    }
}
