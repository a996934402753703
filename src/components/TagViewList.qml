import QtQuick
import Orvane.Components

// A short list of texts as chips in rows that wrap, 8 apart, in list order. Left and right
// move between the chips; past either end the keys go on to the page. Meant for a handful
// of genres: every chip is made at once.
WrappingHStack {
    id: list

    property var tags: []

    spacing: 8

    Repeater {
        id: chips

        model: list.tags

        TagView {
            required property string modelData
            required property int index

            objectName: "tag" + index
            text: modelData
            Keys.onLeftPressed: event => {
                event.accepted = index > 0;
                if (event.accepted)
                    chips.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason);
            }
            Keys.onRightPressed: event => {
                event.accepted = index + 1 < chips.count;
                if (event.accepted)
                    chips.itemAt(index + 1).forceActiveFocus(Qt.TabFocusReason);
            }
        }
    }
}
