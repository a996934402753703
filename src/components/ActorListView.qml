import QtQuick
import Orvane.Components

// The people of an item as a row of actor cards, left to right in list order; only the
// cards in view are made, so a cast of hundreds costs a screenful. Selecting a card pushes
// the person's album page through the tab's navigator, with the card's "actor-" id in this
// row's namespace; once the navigator is gone nothing happens.
ListView {
    id: row

    // ActorItem values (ActorRowInfo.actorsOf gives an item's).
    property var actors: []
    // The namespace the cards' transition ids are marked in.
    property string ns: "actors"
    property QtObject navigator: null

    orientation: ListView.Horizontal
    spacing: 16
    implicitHeight: contentItem.childrenRect.height
    activeFocusOnTab: true
    boundsBehavior: Flickable.StopAtBounds
    // The row follows the current card, clear of its ends.
    highlightMoveDuration: 200
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: 24
    preferredHighlightEnd: width - 24
    model: actors
    ActorTemplate.style: ActorCardStyle {}

    delegate: ActorTemplateView {
        required property var modelData
        required property int index

        objectName: "actorCard" + index
        actor: modelData
        onActivated: {
            if (row.navigator)
                row.navigator.navigate(ActorRowInfo.albumRoute(actor, row.ns));
        }
    }
}
