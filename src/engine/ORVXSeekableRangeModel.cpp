/*
 * Turns a seekable range into text with two decimals.
 */
#include "engine/ORVXSeekableRangeModel.h"

namespace orvane {

QString ORVXSeekableRangeModel::description() const
{
    // A range from 0 to 12.5 gives "0.00-12.50".
    return QString::asprintf("%.2lf-%.2lf", start, end);
}

} // namespace orvane
