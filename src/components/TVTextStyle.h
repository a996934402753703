#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The text styles of the TV layouts, each a system font size and weight.
namespace TVTextStyles {
Q_NAMESPACE
QML_NAMED_ELEMENT(TVTextStyle)

enum TVTextStyle
{
    Heading, // 48 bold
    Title,   // 38 semibold
    Body,    // 29 regular
    Caption, // 24 regular
    Button,  // 38 medium
};
Q_ENUM_NS(TVTextStyle)

} // namespace TVTextStyles

using TVTextStyle = TVTextStyles::TVTextStyle;

// The system font of the style.
QFont tvTextStyleFont(TVTextStyle style);

} // namespace orvane
