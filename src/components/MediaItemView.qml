import QtQuick
import Orvane.Components

// The same media card drawn without focus, padding, ring or clip, with larger title and
// smaller marks than the card style.
MediaCardContent {
    titleSize: FontSize.headline
    badgeFontSize: 18
    badgeMinimumWidth: 21.6
    badgePadding: 4
    ribbonMinimumWidth: 45
}
