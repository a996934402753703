#include "pages/SortKeys.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace orvane {

namespace {

// Sorts the positions with a comparison over them; stable, so equal keys keep the loaded order.
template <class Less>
std::vector<qsizetype> sortedPositions(qsizetype count, Less less)
{
    std::vector<qsizetype> positions(static_cast<size_t>(count));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    std::stable_sort(positions.begin(), positions.end(), less);
    return positions;
}

template <class Key>
std::vector<Key> keysOf(const QList<ORVXMediaModel>& items, Key (*make)(const std::optional<QString>&),
                        std::optional<QString> ORVXMediaModel::*field)
{
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(items.size()));
    for (const ORVXMediaModel& item : items)
        keys.push_back(make(item.*field));
    return keys;
}

} // namespace

SortKeys::SortKeys(QList<ORVXMediaModel> items)
    : items_(std::move(items))
{}

SortTextKey SortKeys::textKey(const std::optional<QString>& text)
{
    SortTextKey key;
    if (!text || text->isEmpty())
        return key;
    // QString's own comparison is by UTF-16 unit, which puts characters beyond the basic plane
    // before some within it; code points keep plain Unicode order. Unpaired surrogates read as
    // the replacement character, as toUcs4() reads them.
    const QString composed = text->normalized(QString::NormalizationForm_C);
    const QChar* unit = composed.constData();
    const QChar* const end = unit + composed.size();
    int packed = 0;
    while (unit != end) {
        char32_t point = unit->unicode();
        if (unit->isHighSurrogate() && unit + 1 != end && unit[1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(*unit, unit[1]);
            ++unit;
        } else if (unit->isSurrogate()) {
            point = QChar::ReplacementCharacter;
        }
        ++unit;
        if (packed < 3)
            key.head |= quint64(point + 1) << (21 * (2 - packed++));
        else
            key.rest.push_back(point);
    }
    return key;
}

qint64 SortKeys::yearKey(const std::optional<QString>& text)
{
    if (!text)
        return 0;
    const QChar* digit = text->constData();
    const QChar* const end = digit + text->size();
    bool negative = false;
    if (digit != end && (*digit == u'+' || *digit == u'-'))
        negative = *digit++ == u'-';
    if (digit == end)
        return 0;
    // The magnitude is gathered unsigned so that the most negative value still fits.
    constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
    const quint64 limit = negative ? largest + 1 : largest;
    quint64 magnitude = 0;
    for (; digit != end; ++digit) {
        if (*digit < u'0' || *digit > u'9')
            return 0;
        const quint64 value = digit->unicode() - u'0';
        if (magnitude > (limit - value) / 10)
            return 0;
        magnitude = magnitude * 10 + value;
    }
    if (!negative)
        return qint64(magnitude);
    return magnitude == largest + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

const std::vector<SortTextKey>& SortKeys::titles() const
{
    std::call_once(titlesOnce_, [this] { titles_ = keysOf(items_, &textKey, &ORVXMediaModel::title); });
    return titles_;
}

const std::vector<SortTextKey>& SortKeys::dates() const
{
    std::call_once(datesOnce_, [this] { dates_ = keysOf(items_, &textKey, &ORVXMediaModel::dateCreated); });
    return dates_;
}

const std::vector<qint64>& SortKeys::years() const
{
    std::call_once(yearsOnce_,
                   [this] { years_ = keysOf(items_, &yearKey, &ORVXMediaModel::productionYear); });
    return years_;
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
        return sortedPositions(count, ascending(titles()));
    case SortType::nameReverse:
        return sortedPositions(count, descending(titles()));
    case SortType::dateAdd:
        return sortedPositions(count, descending(dates()));
    case SortType::dateAddReverse:
        return sortedPositions(count, ascending(dates()));
    case SortType::dateRelease:
        return sortedPositions(count, descending(years()));
    case SortType::dateReleaseReverse:
        return sortedPositions(count, ascending(years()));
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
