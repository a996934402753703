#pragma once

#include "settings/SettingsTypes.h"

#include <QObject>
#include <QPalette>
#include <QPointer>

class QQuickWindow;

namespace orvane {

class AppearancesSettings;

// Keeps a window's palette on the scheme the appearance settings choose, the desktop's while
// they force none. The system-styled controls in it (text fields, pickers, dialogs) draw from
// that palette; our own views keep their own colours.
class WindowColorScheme : public QObject
{
    Q_OBJECT

public:
    WindowColorScheme(AppearancesSettings& settings, QQuickWindow& window, QObject* parent = nullptr);

    static QPalette paletteFor(ColorScheme scheme);

private:
    void apply();

    AppearancesSettings& settings_;
    QPointer<QQuickWindow> window_;
};

} // namespace orvane
