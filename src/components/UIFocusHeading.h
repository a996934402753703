#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The way a focus move goes, as a focus guide records it.
namespace UIFocusHeadings {
Q_NAMESPACE
QML_NAMED_ELEMENT(UIFocusHeading)

enum class UIFocusHeading
{
    None = 0,
    Up = 1 << 0,
    Down = 1 << 1,
    Left = 1 << 2,
    Right = 1 << 3,
    Next = 1 << 4,
    Previous = 1 << 5,
};
Q_ENUM_NS(UIFocusHeading)

} // namespace UIFocusHeadings

using UIFocusHeading = UIFocusHeadings::UIFocusHeading;

} // namespace orvane
