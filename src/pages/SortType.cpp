/*
 * Maps each album order to a fixed text and back, and works out the next order and the arrow for a
 * menu row. The strings in rawValue() serve parsing and hashing as well, so changing one also
 * changes what fromRawValue() accepts.
 */
#include "pages/SortType.h"

#include <QHashFunctions>

namespace orvane::sorttype {

QString rawValue(SortType type)
{
    switch (type) {
    case SortType::name:
        return QStringLiteral("name");
    case SortType::nameReverse:
        return QStringLiteral("nameReverse");
    case SortType::dateAdd:
        return QStringLiteral("dateAdd");
    case SortType::dateAddReverse:
        return QStringLiteral("dateAddReverse");
    case SortType::dateRelease:
        return QStringLiteral("dateRelease");
    case SortType::dateReleaseReverse:
        return QStringLiteral("dateReleaseReverse");
    }
    return {};
}

std::optional<SortType> fromRawValue(QStringView text)
{
    for (SortType type : allCases) {
        if (text == rawValue(type))
            return type;
    }
    return std::nullopt;
}

SortType switched(SortType current, SortType primary, SortType reverse)
{
    // On the name row, name gives nameReverse, while nameReverse gives name; so does an order of
    // another row, such as dateAdd.
    return current == primary ? reverse : primary;
}

QString arrowSymbol(const SortMenuRow& row, SortType current)
{
    if (current == row.first)
        return QStringLiteral("arrow.up");
    if (current == row.second)
        return QStringLiteral("arrow.down");
    return {};
}

} // namespace orvane::sorttype

namespace orvane {

size_t qHash(SortType type, size_t seed)
{
    return ::qHash(sorttype::rawValue(type), seed);
}

} // namespace orvane
