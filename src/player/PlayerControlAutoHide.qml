import QtQuick

// The hook the control layer hands its bar: the two operations restart and stop the
// layer's hide timer. Until the layer fills them they do nothing.
QtObject {
    property var startAutoHideTimer: function () {}
    property var cancelAutoHideTimer: function () {}
}
