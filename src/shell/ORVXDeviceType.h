#pragma once

namespace orvane {

// The kind of device the interface is laid out for. This program always lays out for
// the TV; the other kinds exist so that device-dependent code reads as it is meant.
enum class ORVXDeviceType
{
    phone,
    pad,
    tv,
    mac,
};

} // namespace orvane
