#pragma once

#include <QtGlobal>

namespace orvane {

// A random number from the smaller bound up to, not including, the larger one; equal
// bounds answer that value. The draw is 32 bits wide, so a span wider than that reaches
// only its first 2^32 values.
qint64 randomFrom(qint64 from, qint64 to);

} // namespace orvane
