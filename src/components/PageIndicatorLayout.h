#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Where the page indicator's marks go for a scroll position in pages: the dot drawn as
// current and the offset of the sliding capsule. A position that is not finite marks no
// dot and hides the capsule; a negative page count shows no dots.
class PageIndicatorLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal dotWidth = 6;
    static constexpr qreal currentDotWidth = 20;
    static constexpr qreal spacing = 6;

    using QObject::QObject;

    // The position rounded to the nearest page, halves away from zero (2.5 gives 3); -1
    // when that is no page of `count`.
    Q_INVOKABLE static int currentDot(qreal offsetX, int count);
    // Every dot before the current one is a narrow dot, so at a whole page the capsule
    // covers the current dot exactly.
    Q_INVOKABLE static qreal capsuleX(qreal offsetX) { return offsetX * (dotWidth + spacing); }
    Q_INVOKABLE static bool capsuleShown(qreal offsetX);
    Q_INVOKABLE static int dotCount(int count) { return count > 0 ? count : 0; }
};

} // namespace orvane
