#pragma once

#include <QObject>

namespace orvane {

// How the picture is turned and zoomed about its centre. Every assignment announces a
// change, also of an equal value.
class PlayerViewTransformState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)

public:
    explicit PlayerViewTransformState(QObject* parent = nullptr);

    // Degrees.
    double rotationAngle() const { return rotationAngle_; }
    void setRotationAngle(double degrees);
    double scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double scale);

Q_SIGNALS:
    void rotationAngleChanged();
    void scaleFactorChanged();

private:
    double rotationAngle_ = 0;
    double scaleFactor_ = 1.0;
};

} // namespace orvane
