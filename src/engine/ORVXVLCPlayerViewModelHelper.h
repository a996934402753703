#pragma once

#include <QString>

namespace orvane {

class ORVXVLCPlayerViewModelHelper
{
public:
    // The running libvlc's version text; empty when libvlc gives none.
    static QString buildInVersion();
};

} // namespace orvane
