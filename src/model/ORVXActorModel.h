#pragma once

#include "model/ORVXImageModel.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// One person of an item (actor, director, writer...).
struct ORVXActorModel
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::shared_ptr<ORVXImageModel> image;
    std::optional<QString> role;
    std::optional<QString> overview;
    // The person's kind as the server names it: "Actor", "GuestStar", "Director", "Writer"...
    std::optional<QString> type;

    // Texts compare by value, the image by identity: two image records with equal
    // addresses are different images.
    bool isEqual(const ORVXActorModel& other) const;
    std::size_t hash() const;

    friend bool operator==(const ORVXActorModel& a, const ORVXActorModel& b) { return a.isEqual(b); }
};

void to_json(nlohmann::ordered_json& json, const ORVXActorModel& actor);
void from_json(const nlohmann::ordered_json& json, ORVXActorModel& actor);

} // namespace orvane

template <>
struct std::hash<orvane::ORVXActorModel>
{
    std::size_t operator()(const orvane::ORVXActorModel& actor) const { return actor.hash(); }
};
