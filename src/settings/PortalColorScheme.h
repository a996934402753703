#pragma once

#include "settings/SystemColorScheme.h"

#include <QDBusVariant>

namespace orvane {

// Reads the desktop portal's appearance setting over the session bus and follows its
// changes. Without a session bus, a portal or a clear answer the scheme is dark, the
// app's own default look.
class PortalColorScheme : public SystemColorScheme
{
    Q_OBJECT

public:
    explicit PortalColorScheme(QObject* parent = nullptr);

    ColorScheme current() const override { return current_; }

    // Asks the portal once; dark when nobody answers in time.
    static ColorScheme read();

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    ColorScheme current_;
};

} // namespace orvane
