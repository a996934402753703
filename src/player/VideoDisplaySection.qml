import QtQuick
import Orvane.Components
import Orvane.Shell

// The picture section of the side panel: the rotation and zoom as they are, a reset, and
// the three screen orientations (which only store the choice for the control layer). A
// television turns neither its picture nor its screen: there the rotation and the
// orientations are not shown.
Column {
    id: section

    required property var videoUIState
    required property var layoutState
    property bool television: true

    // Whole degrees, cut toward zero, and the zoom with one decimal.
    readonly property string rotationText: Math.trunc(videoUIState.rotationAngle * 57.29577951308232) + "°"
    readonly property string zoomText: videoUIState.scaleFactor.toFixed(1) + "x"

    spacing: 12

    PanelRow {
        objectName: "rotationRow"
        visible: !section.television
        width: section.width - 10
        x: 5
        PanelRowLabel { symbol: "rotate.3d"; title: QT_TRANSLATE_NOOP("Orvane", "旋转角度"); value: section.rotationText }
    }
    PanelRow {
        objectName: "zoomRow"
        width: section.width - 10
        x: 5
        PanelRowLabel { symbol: "plus.magnifyingglass"; title: QT_TRANSLATE_NOOP("Orvane", "缩放比例"); value: section.zoomText }
    }
    PanelRow {
        objectName: "resetButton"
        width: section.width - 10
        x: 5
        onActivated: {
            section.videoUIState.rotationAngle = 0
            section.videoUIState.scaleFactor = 1.0
        }
        PanelRowLabel { symbol: "arrow.counterclockwise"; symbolColor: "orange"; title: QT_TRANSLATE_NOOP("Orvane", "重置画面") }
    }
    PanelSectionHeader {
        objectName: "orientationHeader"
        // No title over orientations that are not shown.
        visible: !section.television
        key: QT_TRANSLATE_NOOP("Orvane", "屏幕方向")
    }
    Row {
        objectName: "orientationRow"
        x: 5
        spacing: 12
        visible: !section.television

        Repeater {
            model: [
                {name: "landscapeRight", image: "ic_fluent_rectangle_landscape_24_filled"},
                {name: "portrait", image: "ic_fluent_rectangle_portrait_24_filled"},
                {name: "landscapeLeft", image: "ic_fluent_rectangle_landscape_24_filled"}
            ]

            PanelRow {
                required property var modelData
                required property int index

                objectName: "orientation" + index
                rowKey: "orientation"
                width: 72
                onActivated: section.layoutState.orientation = modelData.name

                SymbolImage {
                    x: (72 - 32 - size) / 2
                    name: modelData.image
                    size: 28
                }
            }
        }
    }
}
