#include "pages/SortKeys.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orvane {

namespace {

// Moves the surrogates (D800–DFFF) above E000–FFFF, where code point order puts what they
// encode; every other unit keeps its relative place.
char16_t inCodePointOrder(char16_t unit)
{
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

} // namespace

SortColumn SortColumn::texts(const QList<ORVXMediaModel>& items,
                             std::optional<QString> ORVXMediaModel::*field)
{
    SortColumn column;
    column.entries_.reserve(size_t(items.size()));
    column.starts_.reserve(size_t(items.size()) + 1);
    column.starts_.push_back(0);
    // Composing rarely changes a text's length, so this is nearly always the room needed;
    // growing the buffer text by text would copy it over and over.
    size_t units = 0;
    for (const ORVXMediaModel& item : items) {
        if (const std::optional<QString>& text = item.*field)
            units += size_t(text->size());
    }
    column.units_.reserve(2 * units);
    for (const ORVXMediaModel& item : items)
        column.appendText(item.*field);
    return column;
}

SortColumn SortColumn::years(const QList<ORVXMediaModel>& items)
{
    SortColumn column;
    column.entries_.reserve(size_t(items.size()));
    for (const ORVXMediaModel& item : items) {
        // Flipping the sign bit makes the unsigned order of the head the signed order of years.
        const quint64 head = quint64(SortKeys::yearKey(item.productionYear)) ^ (quint64(1) << 63);
        column.entries_.push_back({head, 0, quint32(column.entries_.size())});
    }
    column.starts_.assign(items.size() + 1, 0);
    return column;
}

void SortColumn::appendText(const std::optional<QString>& text)
{
    Entry entry{0, 0, quint32(entries_.size())};
    if (text && !text->isEmpty()) {
        // Titles as servers send them are nearly always composed already; Qt checks that first
        // and then shares the text instead of copying it.
        const QString composed = text->normalized(QString::NormalizationForm_C);
        const auto* const units = reinterpret_cast<const char16_t*>(composed.constData());
        const qsizetype count = composed.size();
        // A pair stays two units and anything else one, so the text takes exactly its size.
        const size_t start = units_.size();
        units_.resize(start + 2 * size_t(count));
        unsigned char* const first = units_.data() + start;
        unsigned char* out = first;
        for (qsizetype i = 0; i < count; ++i) {
            char16_t unit = units[i];
            if (QChar::isSurrogate(unit)) {
                const bool paired = QChar::isHighSurrogate(unit)
                                        ? i + 1 < count && QChar::isLowSurrogate(units[i + 1])
                                        : i > 0 && QChar::isHighSurrogate(units[i - 1]);
                if (!paired)
                    unit = QChar::ReplacementCharacter;
            }
            const char16_t ordered = inCodePointOrder(unit);
            *out++ = static_cast<unsigned char>(ordered >> 8);
            *out++ = static_cast<unsigned char>(ordered & 0xFF);
        }
        // Unused units stay 0; a text whose next unit is a real U+0000 ties on them and the
        // bytes decide.
        const auto unitAt = [first](qsizetype i) { return quint64(first[2 * i]) << 8 | first[2 * i + 1]; };
        for (qsizetype i = 0; i < std::min<qsizetype>(count, 4); ++i)
            entry.head |= unitAt(i) << (16 * (3 - i));
        for (qsizetype i = 4; i < std::min<qsizetype>(count, 6); ++i)
            entry.next |= quint32(unitAt(i)) << (16 * (5 - i));
    }
    entries_.push_back(entry);
    starts_.push_back(units_.size());
}

bool SortColumn::textLess(quint32 a, quint32 b) const
{
    const size_t aSize = starts_[a + 1] - starts_[a];
    const size_t bSize = starts_[b + 1] - starts_[b];
    const int order =
        std::memcmp(units_.data() + starts_[a], units_.data() + starts_[b], std::min(aSize, bSize));
    return order != 0 ? order < 0 : aSize < bSize;
}

SortKeys::SortKeys(QList<ORVXMediaModel> items)
    : items_(std::move(items))
{}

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

const SortColumn& SortKeys::column(SortType type) const
{
    switch (type) {
    case SortType::name:
    case SortType::nameReverse:
        std::call_once(titlesOnce_, [this] { titles_ = SortColumn::texts(items_, &ORVXMediaModel::title); });
        return titles_;
    case SortType::dateAdd:
    case SortType::dateAddReverse:
        std::call_once(datesOnce_,
                       [this] { dates_ = SortColumn::texts(items_, &ORVXMediaModel::dateCreated); });
        return dates_;
    case SortType::dateRelease:
    case SortType::dateReleaseReverse:
        break;
    }
    std::call_once(yearsOnce_, [this] { years_ = SortColumn::years(items_); });
    return years_;
}

bool SortKeys::isDescending(SortType type)
{
    // Names run A to Z first; dates added and release dates the latest first.
    return type == SortType::nameReverse || type == SortType::dateAdd || type == SortType::dateRelease;
}

std::vector<qsizetype> SortKeys::order(SortType type) const
{
    const SortColumn& keys = column(type);
    // The entries carry their positions, so the sort moves 16-byte records and never looks
    // anything up through a position; stable, so equal keys keep the loaded order.
    std::vector<SortColumn::Entry> entries = keys.entries();
    if (isDescending(type))
        std::stable_sort(entries.begin(), entries.end(),
                         [&keys](const auto& a, const auto& b) { return keys.less(b, a); });
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [&keys](const auto& a, const auto& b) { return keys.less(a, b); });
    std::vector<qsizetype> positions;
    positions.reserve(entries.size());
    for (const SortColumn::Entry& entry : entries)
        positions.push_back(qsizetype(entry.position));
    return positions;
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
