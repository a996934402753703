import QtQuick
import QtQuick.Shapes
import Orvane.Components

// What an artwork area shows while its picture loads, or when there is none: a rounded
// rectangle with a faint brown-to-purple wash from the top leading corner.
RoundedCornerShape {
    // Every card scrolled in makes one, while its picture loads: the outline is laid out on
    // a worker thread, not in the frame that makes the card.
    asynchronous: true
    radius: 12
    fillGradient: LinearGradient {
        x1: 0
        y1: 0
        x2: width
        y2: height
        GradientStop { position: 0; color: SystemColor.withOpacity(SystemColor.brown, 0.15) }
        GradientStop { position: 1; color: SystemColor.withOpacity(SystemColor.purple, 0.1) }
    }
}
