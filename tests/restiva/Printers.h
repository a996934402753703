#pragma once

#include "restiva/AnyValue.h"

#include <ostream>

namespace orvane {

// Lets test failures show values readably.
inline void PrintTo(const AnyValue& value, std::ostream* out)
{
    *out << "kind " << int(value.kind()) << ": " << value.description().toStdString();
}

} // namespace orvane
