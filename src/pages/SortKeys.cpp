#include "pages/SortKeys.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>

namespace orvane {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Sorts the positions with a comparison over them; stable, so equal keys keep the loaded order.
template <class Less>
std::vector<qsizetype> sortedPositions(qsizetype count, Less less)
{
    std::vector<qsizetype> positions(static_cast<size_t>(count));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    std::stable_sort(positions.begin(), positions.end(), less);
    return positions;
}

} // namespace

SortKeys::SortKeys(QList<ORVXMediaModel> items)
    : items_(std::move(items))
{
    titles_.reserve(size_t(items_.size()));
    dates_.reserve(size_t(items_.size()));
    years_.reserve(size_t(items_.size()));
    for (const ORVXMediaModel& item : std::as_const(items_)) {
        titles_.push_back(textKey(item.title));
        dates_.push_back(textKey(item.dateCreated));
        years_.push_back(yearKey(item.productionYear));
    }
}

std::u32string SortKeys::textKey(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    // QString's own comparison is by UTF-16 unit, which puts characters beyond the basic plane
    // before some within it; code points keep plain Unicode order.
    const QList<uint> points = text->normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(points.cbegin(), points.cend());
}

qint64 SortKeys::yearKey(const std::optional<QString>& text)
{
    if (!text)
        return 0;
    QStringView digits(*text);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isAsciiDigit))
        return 0;
    // The magnitude is read unsigned so that the most negative value still fits.
    const QByteArray ascii = digits.toLatin1();
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), magnitude);
    if (error != std::errc() || end != ascii.cend())
        return 0;
    constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > largest + 1)
            return 0;
        return magnitude == largest + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    return magnitude > largest ? 0 : qint64(magnitude);
}

std::vector<qsizetype> SortKeys::order(SortType type) const
{
    // One comparison per order, chosen outside the sort, so the loop only compares keys.
    const auto ascending = [](const auto& keys) {
        return [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; };
    };
    const auto descending = [](const auto& keys) {
        return [&keys](qsizetype a, qsizetype b) { return keys[size_t(b)] < keys[size_t(a)]; };
    };
    const qsizetype count = items_.size();
    switch (type) {
    case SortType::name:
        return sortedPositions(count, ascending(titles_));
    case SortType::nameReverse:
        return sortedPositions(count, descending(titles_));
    case SortType::dateAdd:
        return sortedPositions(count, descending(dates_));
    case SortType::dateAddReverse:
        return sortedPositions(count, ascending(dates_));
    case SortType::dateRelease:
        return sortedPositions(count, descending(years_));
    case SortType::dateReleaseReverse:
        return sortedPositions(count, ascending(years_));
    }
    return sortedPositions(count, [](qsizetype, qsizetype) { return false; });
}

QList<ORVXMediaModel> SortKeys::sorted(SortType type) const
{
    QList<ORVXMediaModel> result;
    result.reserve(items_.size());
    for (qsizetype position : order(type))
        result.append(items_[position]);
    return result;
}

} // namespace orvane
