import QtQuick
import Orvane.Pages

// Stands in for the hero carousel until it lands with the components: the items as a
// horizontal strip of recommendation cards, one page at a time. It reports the page on
// show through `selectedIndex` and opens an item through the navigator.
FocusScope {
    id: carousel

    property int selectedIndex: 0
    // A list of MediaItem.
    property var recommendationMedias: []
    property QtObject navigator: null

    ListView {
        id: pages

        objectName: "carouselPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: width
        highlightMoveDuration: 250
        keyNavigationEnabled: true
        focus: true
        clip: true
        model: carousel.recommendationMedias
        currentIndex: Math.min(carousel.selectedIndex, Math.max(0, count - 1))
        onCurrentIndexChanged: if (currentIndex >= 0) carousel.selectedIndex = currentIndex

        delegate: RecommendationCardStandIn {
            required property var modelData

            objectName: "carouselCard"
            focus: ListView.isCurrentItem
            // Only the page on show is drawn: the view's clip does not reach the cards' outlines.
            visible: ListView.isCurrentItem
            media: modelData
            cardWidth: pages.width
            cardHeight: pages.height
            onTapped: if (carousel.navigator) carousel.navigator.navigate(modelData)
        }
    }
}
