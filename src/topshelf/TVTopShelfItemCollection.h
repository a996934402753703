#pragma once

#include "topshelf/TVTopShelfSectionedItem.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// One titled row of the shelf.
struct TVTopShelfItemCollection
{
    QString title;
    QList<TVTopShelfSectionedItem> items;

    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
