#pragma once

#include "shell/ORVXDeviceType.h"

#include <algorithm>
#include <span>

namespace orvane {

// Whether a device-dependent change applies: `device` is among `devices`. An empty list
// never applies.
inline bool ifDevice(ORVXDeviceType device, std::span<const ORVXDeviceType> devices)
{
    return std::ranges::find(devices, device) != devices.end();
}

} // namespace orvane
