#pragma once

#include <QSizeF>

namespace orvane {

// The primary screen's size in logical pixels and its pixel ratio, taken once when the
// shared instance is first used.
class DeviceInfo
{
public:
    static const DeviceInfo& shared();

    QSizeF screen() const { return screen_; }
    double scale() const { return scale_; }

private:
    DeviceInfo();

    QSizeF screen_;
    double scale_ = 1.0;
};

} // namespace orvane
