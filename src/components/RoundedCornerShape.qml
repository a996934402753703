import QtQuick
import QtQuick.Shapes
import Orvane.Components

// A rectangle whose chosen corners are rounded (RoundedCorner flags), filled and stroked.
// Qt Quick's Rectangle rounds all four corners or none; this draws any subset.
Shape {
    id: shape

    property real radius: 12
    property int corners: RoundedCorner.allCorners
    property color fillColor: "transparent"
    // Takes the place of fillColor when set.
    property ShapeGradient fillGradient: null
    property color strokeColor: "transparent"
    property real strokeWidth: 0

    ShapePath {
        fillColor: shape.fillColor
        fillGradient: shape.fillGradient
        strokeColor: shape.strokeWidth > 0 ? shape.strokeColor : "transparent"
        strokeWidth: shape.strokeWidth
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10
        // The stroke is centred on its line: inset by half a stroke, it stays inside.
        PathSvg {
            readonly property real inset: shape.strokeWidth / 2

            path: RoundedCorner.svgPath(inset, inset, shape.width - 2 * inset, shape.height - 2 * inset,
                                        Math.max(0, shape.radius - inset), shape.corners)
        }
    }
}
