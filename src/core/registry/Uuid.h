#pragma once

#include <QString>

namespace orvane {

// A new random UUID in its standard text form: 36 characters, upper-case hexadecimal digits
// in groups of 8, 4, 4, 4 and 12 joined by hyphens. The default identifier of stored records.
QString newUuidString();

} // namespace orvane
