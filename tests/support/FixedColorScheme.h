#pragma once

#include "settings/SystemColorScheme.h"

namespace orvane::test {

// The desktop's light or dark preference, as a test sets it.
class FixedColorScheme : public SystemColorScheme
{
public:
    ColorScheme current() const override { return scheme; }
    void set(ColorScheme value)
    {
        scheme = value;
        Q_EMIT changed();
    }
    ColorScheme scheme = ColorScheme::Dark;
};

} // namespace orvane::test
