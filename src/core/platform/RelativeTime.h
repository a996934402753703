#pragma once

#include <QDateTime>
#include <QString>

namespace orvane {

// `date` told relative to `now` in short units, in the interface's language: "5 min. ago",
// "in 2 hr.", "3 days ago". The unit is the largest one with a whole count, whole minutes,
// hours and days counted in elapsed time, weeks up to a calendar month, then calendar months
// and years in `now`'s time zone (so "1 mo. ago" is the same day of the previous month).
// Under a minute counts seconds; an invalid date gives the empty text.
QString relativeTimeText(const QDateTime& date, const QDateTime& now);

} // namespace orvane
