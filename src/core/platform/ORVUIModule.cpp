/*
 * Reads the first top-level window's size, giving a default-constructed QSizeF without an
 * application object or window.
 */
#include "core/platform/ORVUIModule.h"

#include <QGuiApplication>
#include <QWindow>

namespace orvane {

QSizeF ORVUIModule::windowSize()
{
    if (!qGuiApp)
        return {};
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? QSizeF() : QSizeF(windows.first()->size());
}

} // namespace orvane
