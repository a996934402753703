#pragma once

#include "model/ORVXAlbumModel.h"
#include "model/ORVXEmbyEndpointModel.h"
#include "model/ORVXMediaImageModel.h"
#include "model/ServerImageAddress.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One library (view) of the signed-in user as the server lists it.
struct ORVXEmbyAlbumModel
{
    std::optional<QString> ID;
    // The tag of the library's picture: "Primary" of the answer's "ImageTags".
    std::optional<QString> primary;
    std::optional<QString> name;
    // Filled by buildImageWithUrl; kept under the lower-case key "image".
    std::optional<ORVXMediaImageModel> image;
    // "CollectionType": "movies", "tvshows", "music"...
    std::optional<QString> type;

    // Writes the primary artwork address, with its tag, below the server address `url` and
    // the server kind's path prefix, with the viewer's picture-quality query; nothing for a
    // library without a picture tag. Libraries show no backdrop or logo: both hold nothing.
    // The backdrop list is left as it was.
    void buildImageWithUrl(const QString& url, const QString& type = serverimage::kEmbyPrefix);
    void buildImageWithEndpoint(const ORVXEmbyEndpointModel& endpoint,
                                const QString& type = serverimage::kEmbyPrefix);
    std::optional<QString> title() const { return name; }
    // The common library; its picture is the primary artwork.
    ORVXAlbumModel model() const;
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyAlbumModel& album);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyAlbumModel& album);

} // namespace orvane
