#pragma once

#include "settings/SettingsTypes.h"

#include <QObject>

namespace orvane {

// The desktop's light or dark preference, which a window follows while the app forces none.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual ColorScheme current() const = 0;

Q_SIGNALS:
    // The desktop switched between light and dark.
    void changed();
};

} // namespace orvane
