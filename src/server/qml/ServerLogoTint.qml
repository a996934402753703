import QtQuick
import Qt5Compat.GraphicalEffects

// The server selector's logo in the chosen kind's colour, laid over the white mark.
ColorOverlay {}
