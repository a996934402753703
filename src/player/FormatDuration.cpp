#include "player/FormatDuration.h"

#include <cmath>
#include <optional>

namespace orvane {

namespace {

// The whole seconds, or nothing for a time that cannot be shown as one 64-bit number.
std::optional<qint64> wholeSeconds(double seconds)
{
    // 2^63 is the first double beyond a signed 64-bit number.
    if (!std::isfinite(seconds) || std::abs(seconds) >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(seconds);
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

const QString unknownTime = QStringLiteral("--:--:--");

} // namespace

QString formatDuration(double seconds)
{
    const auto whole = wholeSeconds(seconds);
    if (!whole)
        return unknownTime;
    const qint64 s = *whole;
    return twoDigits(s / 3600) + QLatin1Char(':') + twoDigits(s / 60 % 60) + QLatin1Char(':') +
           twoDigits(s % 60);
}

QString formatTVTime(double seconds)
{
    const auto whole = wholeSeconds(seconds);
    if (!whole)
        return unknownTime;
    const qint64 s = *whole;
    const qint64 minutes = s % 3600 / 60;
    if (s < 3600)
        return QString::number(minutes) + QLatin1Char(':') + twoDigits(s % 60);
    return QString::number(s / 3600) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(s % 60);
}

} // namespace orvane

#include "moc_FormatDuration.cpp"
