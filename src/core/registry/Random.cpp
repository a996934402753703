#include "core/registry/Random.h"

#include <QRandomGenerator>

#include <algorithm>

namespace orvane {

qint64 randomFrom(qint64 from, qint64 to)
{
    const qint64 low = std::min(from, to);
    const qint64 high = std::max(from, to);
    if (low == high)
        return low;
    // Unsigned arithmetic: the span of two far-apart bounds does not fit a signed number.
    const quint64 span = quint64(high) - quint64(low);
    const quint64 draw = QRandomGenerator::global()->generate();
    return qint64(quint64(low) + draw % span);
}

} // namespace orvane
