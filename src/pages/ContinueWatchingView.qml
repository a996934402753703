import QtQuick
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The continue-watching row of the home page: a header and a strip of wide cards, one per
// resume item. Selecting a card plays the item where it was left.
FocusScope {
    id: row

    // The resume items, a MediaListModel.
    property var resumeMedias: null
    readonly property alias strip: strip

    implicitWidth: parent ? parent.width : 1920
    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: row.width
        spacing: 16

        Row {
            objectName: "continueWatchingHeader"
            x: 80
            spacing: 8

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "tv"
                size: FontSize.title
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("continue_watching_tv")
                textFormat: Text.PlainText
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.title
                font.weight: Font.DemiBold
            }
        }

        ListView {
            id: strip

            objectName: "continueWatchingStrip"
            width: row.width
            // Picture, title and progress line, and the focus padding.
            height: 216 + 8 + 34 + 8 + 30 + 16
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
            // Only the cards on screen: one made beyond the edge would hold its picture and
            // texture for a card no one sees until the remote moves there.
            cacheBuffer: 0
            model: row.resumeMedias
            ContinueWatchingTemplate.style: ContinueWatchingCardStyle {}

            KeptCurrentItem {
                view: strip
            }

            delegate: ContinueWatchingTemplateView {
                required property var item

                objectName: "continueWatchingCard"
                focus: ListView.isCurrentItem
                title: ContinueWatchingCard.title(item)
                progress: ContinueWatchingCard.progress(item)
                imageUrl: ContinueWatchingCard.imageUrl(item)
                onActivated: ContinueWatchingPlayback.tap(item)
            }
        }
    }
}
