#pragma once

#include <QString>

namespace orvane {

// `value` with exactly `digits` digits after a point, rounded as printf's "%.*f" rounds: from
// the double's exact value, a tie to even (1.25 gives "1.2"). Never localized. Qt's own
// formatting rounds ties up and would show 1,280 B as "1.3 KB" where "1.2 KB" is meant.
// Infinity and NaN read "inf", "-inf" and "nan".
QString formatFixed(double value, int digits);

} // namespace orvane
