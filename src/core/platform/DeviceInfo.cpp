/*
 * Reads the primary screen once; later changes to it do not show here.
 */
#include "core/platform/DeviceInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvane {

DeviceInfo::DeviceInfo()
{
    // With no application or no screen, the size stays invalid and the scale 1.0.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (screen) {
        screen_ = QSizeF(screen->size());
        scale_ = screen->devicePixelRatio();
    }
}

const DeviceInfo& DeviceInfo::shared()
{
    static const DeviceInfo instance;
    return instance;
}

} // namespace orvane
