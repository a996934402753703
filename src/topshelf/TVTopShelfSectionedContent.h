#pragma once

#include "topshelf/TVTopShelfItemCollection.h"

#include <QByteArray>
#include <QList>

#include <nlohmann/json.hpp>

namespace orvane {

// The whole shelf: its rows in order.
struct TVTopShelfSectionedContent
{
    QList<TVTopShelfItemCollection> sections;

    nlohmann::ordered_json toJson() const;
    // One compact UTF-8 JSON document, as the program prints it.
    QByteArray toJsonText() const;
};

} // namespace orvane
