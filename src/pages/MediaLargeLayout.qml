import QtQuick
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The recommendations on a large screen: the hero carousel and beside it a column of three
// recommendation cards, one above, two below. Empty with fewer than three recommendations.
FocusScope {
    id: layout

    // The carousel's model (CarouseViewModel): its index and its recommendations.
    property var viewModel: null
    property AppTheme theme: null
    property QtObject navigator: null
    // False while the host scrolls the layout out of sight: the carousel rests.
    property bool onScreen: true

    // Counts the recommendations' changes: the lists below are copies, and a change made to
    // the items after they arrived (the ratings, read later) must reach them too.
    property int revision: 0
    readonly property var carouselItems: viewModel ? (revision, HomePageSupport.carouselItems(viewModel.recommendationMedias)) : []
    readonly property var columnItems: viewModel ? (revision, HomePageSupport.columnItems(viewModel.recommendationMedias)) : []
    readonly property real columnWidth: HomePageSupport.sideColumnWidth(theme ? theme.viewport.width : 0)
    readonly property bool hasContent: carouselItems.length > 0
    readonly property real carouselWidth: width - 160 - 16 - columnWidth

    implicitWidth: parent ? parent.width : 1920
    // The carousel's 16:9, or taller when the column needs more on a narrow page.
    implicitHeight: hasContent ? Math.max(carouselWidth * 9 / 16, topCard.height + bottomRow.height + 2 * sideColumn.spacing) : 0
    visible: hasContent

    Connections {
        target: layout.viewModel ? layout.viewModel.recommendationMedias : null
        function onDataChanged() { ++layout.revision }
        function onModelReset() { ++layout.revision }
        function onRowsInserted() { ++layout.revision }
        function onRowsRemoved() { ++layout.revision }
    }

    function enter() {
        if (!hasContent)
            return false
        carouselView.forceActiveFocus()
        return true
    }

    function open(media) {
        if (layout.navigator)
            layout.navigator.navigate(media)
    }

    Row {
        x: 80
        spacing: 16
        visible: layout.hasContent

        CarouselView {
            id: carouselView

            objectName: "carousel"
            width: layout.carouselWidth
            height: layout.implicitHeight
            focus: true
            recommendationMedias: layout.carouselItems
            selectedIndex: layout.viewModel ? layout.viewModel.selectedCarouselIndex : 0
            onSelectedIndexChanged: if (layout.viewModel) layout.viewModel.selectedCarouselIndex = selectedIndex
            navigator: layout.navigator
            onScreen: layout.onScreen
            KeyNavigation.right: topCard
        }

        Column {
            id: sideColumn

            objectName: "sideColumn"
            width: layout.columnWidth
            height: layout.implicitHeight
            spacing: 6
            visible: layout.columnItems.length >= 3
            RecommendationItemTemplate.style: RecommendationItemCardStyle {}

            RecommendationItemTemplateView {
                id: topCard

                objectName: "columnCard0"
                width: sideColumn.width
                onTap: layout.open(media)
                KeyNavigation.left: carouselView
                KeyNavigation.down: leftCard
            }

            Item {
                width: 1
                height: Math.max(0, sideColumn.height - topCard.height - bottomRow.height - 2 * sideColumn.spacing)
            }

            Row {
                id: bottomRow

                spacing: 8

                RecommendationItemTemplateView {
                    id: leftCard

                    objectName: "columnCard1"
                    width: (sideColumn.width - bottomRow.spacing) / 2
                    onTap: layout.open(media)
                    KeyNavigation.left: carouselView
                    KeyNavigation.right: rightCard
                    KeyNavigation.up: topCard
                }
                RecommendationItemTemplateView {
                    id: rightCard

                    objectName: "columnCard2"
                    width: (sideColumn.width - bottomRow.spacing) / 2
                    onTap: layout.open(media)
                    KeyNavigation.left: leftCard
                    KeyNavigation.up: topCard
                }
            }
        }
    }

    // The column shows only with three items; until then its cards keep what they had.
    Binding {
        target: topCard
        property: "media"
        value: layout.columnItems[0]
        when: layout.columnItems.length >= 3
    }
    Binding {
        target: leftCard
        property: "media"
        value: layout.columnItems[1]
        when: layout.columnItems.length >= 3
    }
    Binding {
        target: rightCard
        property: "media"
        value: layout.columnItems[2]
        when: layout.columnItems.length >= 3
    }
}
