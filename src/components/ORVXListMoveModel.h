#pragma once

#include "components/ORVXIndexPath.h"

#include <QVariant>

#include <optional>

namespace orvane {

// What the table model hands to its move callback: where a row went from and to, and the
// row's model (none when the source row was outside the items).
struct ORVXListMoveModel
{
    std::optional<ORVXIndexPath> from;
    std::optional<ORVXIndexPath> to;
    QVariant model;
};

} // namespace orvane
