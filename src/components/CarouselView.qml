import QtQuick
import QtQuick.Window
import Orvane.Components
import Orvane.Shell

// The hero carousel of the home page: a rounded 16:9 panel showing the recommended items
// one page at a time over the theme's background picture. It advances every 5 s while it
// is on screen and the tab shows its root page, follows Left and Right, opens the focused
// item's page on Enter, marks the page with dots, and tints the theme's background with
// the selected page's backdrop. A host that scrolls it out of sight says so (`onScreen`).
//
// The host gives the items (a list of media items or a media list model), the navigator of
// its tab and, when not the app's own, the theme to tint; it reads `selectedIndex` back (the
// page the carousel settled on) and may set it.
FocusScope {
    id: carousel

    property var recommendationMedias: []
    property int selectedIndex: 0
    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    // False while the host has scrolled the carousel out of sight.
    property bool onScreen: true
    readonly property alias controller: controller
    readonly property alias list: pages
    // Set once a frame holding the carousel has been synchronised.
    readonly property bool drawn: firstFrame.drawn

    implicitWidth: 1280
    implicitHeight: Math.round(width * 9 / 16)

    CarouselController {
        id: controller

        medias: carousel.recommendationMedias
        navigator: carousel.navigator
        theme: carousel.theme
        shown: carousel.visible && carousel.onScreen && carousel.Window.window !== null
               && carousel.Window.visibility !== Window.Hidden
               && carousel.Window.visibility !== Window.Minimized
        onSelectedIndexChanged: carousel.selectedIndex = selectedIndex
        // An advance past the last page goes back to the first.
        onScrollRequested: index => pages.currentIndex = index >= 0 && index < count ? index : 0
    }

    onSelectedIndexChanged: controller.selectedIndex = selectedIndex

    FirstFrameWatch {
        id: firstFrame
    }

    Item {
        id: panel

        objectName: "carouselPanel"
        anchors.centerIn: parent
        // 16:9, fitted into what the host gives.
        width: Math.min(parent.width, parent.height * 16 / 9)
        height: width * 9 / 16

        CardShadow {
            blur: 10
            verticalOffset: 5
            opacity: 0.3
        }

        // The pages slide under a plain clip; only the backdrop reaches the rounded corners
        // (the pages' text and dots stay well inside them, the focus ring follows them), so
        // the backdrop alone is rounded, in its own geometry: a mask over the panel would
        // draw every page offscreen again at each frame of a page turn.
        Item {
            anchors.fill: parent
            clip: true

            PlainChangeView {
                objectName: "carouselBackground"
                anchors.fill: parent
                radius: 16
                image: carousel.theme && carousel.theme.style ? carousel.theme.style.bgImage : ""
            }

            ListView {
                id: pages

                objectName: "carouselPages"
                anchors.fill: parent
                focus: true
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                preferredHighlightBegin: 0
                preferredHighlightEnd: width
                highlightMoveDuration: 350
                highlightMoveVelocity: -1
                // The (unseen) highlight takes a page's size at once: made before the carousel
                // was sized, it would otherwise grow at 400 pixels a second, and the window would
                // draw a frame for each step long after the page settled.
                highlightResizeDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                // One page built on each side of the one in view, once the carousel has been
                // drawn: its first frame goes out with the page in view alone. The list makes
                // every page that touches its buffer, so a pixel of it takes in the pages whose
                // edges meet the view's; a buffer of a page's width also took in the pages
                // meeting those, two on each side, each with its logo and texts. A page further
                // away is made as the turn toward it ends, as before.
                cacheBuffer: carousel.drawn ? 1 : 0
                model: controller.items
                CarouselCardTemplate.style: CarouselCardStyle {}

                function report() {
                    controller.reportScroll(contentX - originX, width, dragging)
                }

                onContentXChanged: report()
                onOriginXChanged: report()
                onWidthChanged: report()
                // Building the pages can move the content on the way; where it ends counts.
                onCountChanged: Qt.callLater(report)

                delegate: FocusScope {
                    id: page

                    required property int index
                    required property var modelData
                    // Fully in view 1, else down to 0.3, following the scroll.
                    readonly property real inView: Math.max(0, 1 - Math.abs(x - pages.contentX) / Math.max(width, 1))

                    objectName: "carouselPage" + index
                    // Never narrower than a pixel: until the host has sized the carousel,
                    // pages of no width would all fit in a view of no width, and every page
                    // would be made (and then dropped) with the home page.
                    width: Math.max(1, pages.width)
                    height: pages.height
                    opacity: 0.3 + 0.7 * inView
                    // A page beside the one in view lies wholly outside the panel's clip: it is
                    // left out of the frames (its texts' glyphs and its logo's texture made only
                    // when a turn brings it in) until the scroll reaches it or it takes the remote.
                    visible: inView > 0 || ListView.isCurrentItem

                    CarouselCardTemplateView {
                        objectName: "carouselCard"
                        anchors.fill: parent
                        focus: true
                        currentItem: page.modelData
                        media: controller.mediaAt(page.index)
                        onActivated: controller.open(page.index)
                    }

                    Component.onCompleted: controller.loadBackground(index)
                }
            }

            PageIndicator {
                objectName: "pageIndicator"
                // At the bottom of the panel, lifted clear of the focus ring, which lies
                // inside the panel's edge.
                anchors.fill: parent
                anchors.bottomMargin: 12
                visible: controller.count > 0
                count: controller.count
                offsetX: controller.pageOffset
            }
        }
    }

    Component.onCompleted: pages.report()
}
