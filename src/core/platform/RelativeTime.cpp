#include "core/platform/RelativeTime.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cstdlib>

namespace orvane {

namespace {

enum class Unit
{
    second,
    minute,
    hour,
    day,
    week,
    month,
    year,
};

// The whole calendar months from `from` to `to` (to not earlier than from).
int wholeMonths(const QDateTime& from, const QDateTime& to)
{
    const QDate start = from.date();
    const QDate end = to.date();
    int months = (end.year() - start.year()) * 12 + end.month() - start.month();
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return months;
}

// lupdate reads each text where translate() is called with it: one call per unit and way.
QString past(Unit unit, int n)
{
    switch (unit) {
    case Unit::second:
        return QCoreApplication::translate("Orvane", "%n sec. ago", nullptr, n);
    case Unit::minute:
        return QCoreApplication::translate("Orvane", "%n min. ago", nullptr, n);
    case Unit::hour:
        return QCoreApplication::translate("Orvane", "%n hr. ago", nullptr, n);
    case Unit::day:
        return QCoreApplication::translate("Orvane", "%n day(s) ago", nullptr, n);
    case Unit::week:
        return QCoreApplication::translate("Orvane", "%n wk. ago", nullptr, n);
    case Unit::month:
        return QCoreApplication::translate("Orvane", "%n mo. ago", nullptr, n);
    case Unit::year:
        return QCoreApplication::translate("Orvane", "%n yr. ago", nullptr, n);
    }
    return {};
}

QString future(Unit unit, int n)
{
    switch (unit) {
    case Unit::second:
        return QCoreApplication::translate("Orvane", "in %n sec.", nullptr, n);
    case Unit::minute:
        return QCoreApplication::translate("Orvane", "in %n min.", nullptr, n);
    case Unit::hour:
        return QCoreApplication::translate("Orvane", "in %n hr.", nullptr, n);
    case Unit::day:
        return QCoreApplication::translate("Orvane", "in %n day(s)", nullptr, n);
    case Unit::week:
        return QCoreApplication::translate("Orvane", "in %n wk.", nullptr, n);
    case Unit::month:
        return QCoreApplication::translate("Orvane", "in %n mo.", nullptr, n);
    case Unit::year:
        return QCoreApplication::translate("Orvane", "in %n yr.", nullptr, n);
    }
    return {};
}

} // namespace

QString relativeTimeText(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || !now.isValid())
        return {};
    const bool ahead = date > now;
    // Calendar steps are taken in the zone of `now`, whatever zone `date` was written in.
    const QDateTime earlier = (ahead ? now : date).toTimeZone(now.timeZone());
    const QDateTime later = (ahead ? date : now).toTimeZone(now.timeZone());
    const qint64 seconds = earlier.secsTo(later);
    const auto told = [ahead](Unit unit, qint64 count) {
        const int n = int(count);
        return ahead ? future(unit, n) : past(unit, n);
    };
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (seconds < minute)
        return told(Unit::second, seconds);
    if (seconds < hour)
        return told(Unit::minute, seconds / minute);
    if (seconds < day)
        return told(Unit::hour, seconds / hour);
    const int months = wholeMonths(earlier, later);
    if (months >= 12)
        return told(Unit::year, months / 12);
    if (months >= 1)
        return told(Unit::month, months);
    if (seconds >= 7 * day)
        return told(Unit::week, seconds / (7 * day));
    return told(Unit::day, seconds / day);
}

} // namespace orvane
