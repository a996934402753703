#pragma once

#include "model/ORVXMediaImageModel.h"
#include "model/ServerImageAddress.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The signed-in user of a sign-in answer.
struct ORVXEmbyUserEntityModel
{
    std::optional<QString> name;
    std::optional<QString> ID;
    std::optional<QString> serverId;
    // The tag of the user's picture; a user without one has no picture.
    std::optional<QString> primaryImageTag;
    // Filled by buildImageWithUrl; kept under the lower-case key "image".
    std::optional<ORVXMediaImageModel> image;

    // Where a server serves user pictures: below the user ("/Users/{id}/Images/Primary"), or
    // at one route naming the user in its query ("/UserImage?userId="), the only one newer
    // Jellyfin servers keep.
    enum class PictureRoute
    {
        belowUser,
        userImage,
    };

    // Sets the user's picture, with its tag, below serverimage::root() of the server address
    // `url` and the server kind's path prefix; nothing without a tag. Backdrop and logo are
    // cleared. The picture carries no quality query.
    void buildImageWithUrl(const QString& url, const QString& type = serverimage::kEmbyPrefix,
                           PictureRoute route = PictureRoute::belowUser);
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyUserEntityModel& user);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyUserEntityModel& user);

} // namespace orvane
