import QtQuick
import QtQuick.Shapes

// The wash of blue into violet, corner to corner, behind the sign-in form and the site editor.
Shape {
    id: backdrop

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: backdrop.width
            y2: backdrop.height

            GradientStop {
                position: 0
                color: Qt.rgba(0, 0.48, 1, 0.4)
            }
            GradientStop {
                position: 0.5
                color: Qt.rgba(0.2, 0.68, 0.9, 0.3)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0.69, 0.32, 0.87, 0.2)
            }
        }
        PathLine { x: backdrop.width; y: 0 }
        PathLine { x: backdrop.width; y: backdrop.height }
        PathLine { x: 0; y: backdrop.height }
        PathLine { x: 0; y: 0 }
    }
}
