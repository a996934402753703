/*
 * Turns the span between two moments into one short translated phrase. relativeTimeText() puts the
 * two in order, so the span is not negative, and remembers the direction to choose between the
 * past and ahead texts. It then tries the units one after another; the first test that holds
 * returns. Spans of a day or more go through wholeMonths(), since months have no fixed length in
 * seconds.
 */
#include "core/platform/RelativeTime.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace orvane {

namespace {

// The values index unitTexts, so both lists must change together and keep the same order.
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
    // The month difference ignores day and time, so it can be one too high: 20 Jan to 19 Mar first
    // gives 2, but 20 Mar is past the end, leaving 1. addMonths() falls back to a month's last
    // day, so 31 Jan to 28 Feb at the same time counts as 1.
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return months;
}

// Each unit's texts, past and ahead, in the order of Unit.
struct UnitTexts
{
    const char* past;
    const char* ahead;
};
constexpr UnitTexts unitTexts[] = {
    {QT_TRANSLATE_N_NOOP("Orvane", "%n sec. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n sec.")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n min. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n min.")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n hr. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n hr.")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n day(s) ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n day(s)")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n wk. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n wk.")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n mo. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n mo.")},
    {QT_TRANSLATE_N_NOOP("Orvane", "%n yr. ago"), QT_TRANSLATE_N_NOOP("Orvane", "in %n yr.")},
};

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
        const UnitTexts& texts = unitTexts[int(unit)];
        // The count fills %n and also selects the plural form in the translation.
        return QCoreApplication::translate("Orvane", ahead ? texts.ahead : texts.past, nullptr, int(count));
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
    // Months are tested before weeks, or five weeks would never read as a month. From 1 to 31
    // March is 30 days but no whole month, so it gives 4 weeks.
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
