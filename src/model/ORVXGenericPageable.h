#pragma once

#include <QVariantList>

#include <optional>

namespace orvane {

// A page whose records may be of any kind, for callers that do not know the record type.
struct ORVXGenericPageable
{
    std::optional<QVariantList> items;
    qint64 count = 0;
};

} // namespace orvane
