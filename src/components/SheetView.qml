import QtQuick
import QtQuick.Controls

// A sheet's content inside a navigation stack of its own, so the sheet can push pages.
StackView {
    property Component content

    initialItem: content
}
