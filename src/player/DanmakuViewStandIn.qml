import QtQuick

// Stands in for the comment overlay until the danmaku work lands: the scheduler shows no
// comments yet, so the overlay draws nothing.
Item {
    required property var danmakuViewModel

    visible: danmakuViewModel.isVisible
}
