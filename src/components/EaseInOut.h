#pragma once

#include <QEasingCurve>

namespace orvane {

// The ease-in-out timing of the platform's animations: a cubic Bézier through (0.42, 0)
// and (0.58, 1).
inline QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace orvane
