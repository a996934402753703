import QtQuick
import Orvane.Components
import Orvane.Danmaku

// The layer of the player that draws the comments on screen. Each item keeps its view, and
// its scroll, while others come and go; while comments are hidden there are no views at all,
// and items still listed when they show again start from the right. The layer never takes
// the focus or a press.
Item {
    id: overlay

    required property DanmakuViewModel viewModel
    readonly property real animationDuration: 10.0
    // The named font at 16 pixels, or the theme font at 16, medium.
    readonly property font textFont: viewModel.font !== ""
        ? Qt.font({family: viewModel.font, pixelSize: 16})
        : ThemeFont.themeFontOfSize(16, Font.Medium)

    // The scheduler's two loads, for callers in QML; each starts and returns at once.
    function loadDanmakuByKeyword(keyword, episodeIndex) {
        overlay.viewModel.startLoadDanmaku(keyword, episodeIndex)
    }
    function loadDanmakuEpisode(anime, episode) {
        overlay.viewModel.startLoadDanmakuEpisode(anime, episode)
    }

    enabled: false

    Repeater {
        objectName: "danmakuItems"
        model: overlay.viewModel.isVisible ? overlay.viewModel.activeItems : null

        DanmakuItemView {
            screenWidth: overlay.width
            animationDuration: overlay.animationDuration
            font: overlay.textFont
        }
    }
}
