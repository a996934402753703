#pragma once

#include "model/ORVXActorModel.h"
#include "model/ORVXMediaImageModel.h"
#include "model/ServerImageAddress.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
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

    // The size person pictures are asked for: twice the width of a cast card.
    static constexpr const char* kPersonPictureQuery = "maxWidth=300&quality=90";

    // Writes the primary address below `url` and the server kind's path `type`, with the
    // picture's tag, at the size a cast card shows; nothing without a tag. Backdrop and logo
    // hold nothing; the backdrop list is left as it was.
    void buildImageWithUrl(const std::optional<QString>& url, const QString& type);
    // The same below `items`, the server's "<server>/<prefix>/Items/" (ItemAddresses::items).
    void buildImage(const QString& items);
    // The same for a person of a page, made in the page's `addresses.texts`.
    void buildImage(serverimage::ItemAddresses& addresses);
    // The common person: the name doubles as its overview.
    ORVXActorModel model() const;
    // The same with `image` as the picture record to fill (one of a block made for a whole item).
    ORVXActorModel model(std::shared_ptr<ORVXImageModel> image) const;
    // buildImage(addresses) and model(image) in one step, for a person given up to its
    // conversion: the address goes straight into `image` (the person's own image record is
    // left as it was) and the texts move into the common person.
    ORVXActorModel model(serverimage::ItemAddresses& addresses, std::shared_ptr<ORVXImageModel> image) &&;
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyActorModel& actor);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyActorModel& actor);

} // namespace orvane
