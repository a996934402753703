import QtQuick
import QtQuick.Shapes
import Orvane.Components

// What an artwork area shows while its picture loads, or when there is none: a rounded
// rectangle with a faint brown-to-purple wash from the top leading corner.
//
// The software scene graph draws a shape through a painter that takes the clip of a scrolling
// list or page in the shape's own coordinates: a card scrolled out of a clipped view would
// still show its wash above or below it (under a page's toolbar row, say). There a plain
// rounded rectangle with the same wash, top to bottom, stands in.
Loader {
    id: placeholder

    readonly property color washFrom: SystemColor.withOpacity(SystemColor.brown, 0.15)
    readonly property color washTo: SystemColor.withOpacity(SystemColor.purple, 0.1)

    sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? painted : shaped

    Component {
        id: shaped

        RoundedCornerShape {
            // Every card scrolled in makes one, while its picture loads: the outline is laid
            // out on a worker thread, not in the frame that makes the card.
            asynchronous: true
            radius: 12
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: width
                y2: height
                GradientStop { position: 0; color: placeholder.washFrom }
                GradientStop { position: 1; color: placeholder.washTo }
            }
        }
    }

    Component {
        id: painted

        Rectangle {
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: placeholder.washFrom }
                GradientStop { position: 1; color: placeholder.washTo }
            }
        }
    }
}
