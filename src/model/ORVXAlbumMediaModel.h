#pragma once

#include "model/ORVXAlbumMediaType.h"
#include "model/ORVXMediaModel.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One titled section of a library page.
struct ORVXAlbumMediaModel
{
    std::optional<QString> title;
    ORVXAlbumMediaType type = ORVXAlbumMediaType::all;
    // The library's id; its JSON key is "id".
    std::optional<QString> ID;
    // The items shown in the section; never written, so a read section has none.
    std::optional<QList<ORVXMediaModel>> medias;
};

// "type" is always written and required on reading.
void to_json(nlohmann::ordered_json& json, const ORVXAlbumMediaModel& section);
void from_json(const nlohmann::ordered_json& json, ORVXAlbumMediaModel& section);

} // namespace orvane
