#pragma once

#include "model/ORVXActorModel.h"
#include "model/ORVXMediaImageModel.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One person of a server item ("People").
struct ORVXEmbyActorModel
{
    std::optional<QString> ID;
    // The tag of the person's primary image.
    std::optional<QString> primary;
    std::optional<QString> name;
    // The role or character.
    std::optional<QString> role;
    // The person's kind as the server names it ("Actor", "Director"...).
    std::optional<QString> type;
    // Filled by buildImageWithUrl; kept under the lower-case key "image".
    std::optional<ORVXMediaImageModel> image;

    // Writes the primary, backdrop and logo addresses below `url` and the server kind's
    // path `type`; the backdrop list is left as it was. Person addresses carry no query.
    void buildImageWithUrl(const std::optional<QString>& url, const QString& type);
    // The common person: the name doubles as its overview.
    ORVXActorModel model() const;
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyActorModel& actor);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyActorModel& actor);

} // namespace orvane
