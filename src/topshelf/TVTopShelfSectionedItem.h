#pragma once

#include "topshelf/TVTopShelfAction.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// One picture on the shelf: its identifier, an optional title and poster image, and the
// link that opens it. Keys of the JSON form are left out for what the item lacks.
struct TVTopShelfSectionedItem
{
    enum class ImageShape
    {
        Poster = 1,
    };

    QString identifier;
    std::optional<QString> title;
    ImageShape imageShape = ImageShape::Poster;
    // The picture for screens at scale 1; the shelf asks for no other scale.
    std::optional<QUrl> imageURL;
    std::optional<TVTopShelfAction> displayAction;

    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
