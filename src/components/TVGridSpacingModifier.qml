import QtQuick

// Grid spacing on the TV: the content as it is.
Item {
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
}
