/*
 * Reads and writes a server library, builds the address of its primary picture and converts it to
 * the common album. The address is kept in the image record, and model() takes it from there, so
 * one of the build methods has to run first unless the JSON already carried an image.
 */
#include "model/ORVXEmbyAlbumModel.h"

#include "model/ModelJson.h"
#include "model/ORVXEmbyImageTag.h"

#include <QStringBuilder>

namespace orvane {

using namespace modeljson;

void ORVXEmbyAlbumModel::buildImageWithUrl(const QString& url, const QString& type)
{
    if (!image)
        image.emplace();
    // Cleared on each call, so values read from JSON or set earlier do not remain beside the new
    // primary address.
    image->backdrop.reset();
    image->logo.reset();
    // The address needs both the id and the tag. Without them an address from an earlier call is
    // removed, while the image record itself stays present.
    if (!ID || ID->isEmpty() || !primary || primary->isEmpty()) {
        image->primary.reset();
        return;
    }
    image->primary = serverimage::root(url, type) % QLatin1String("/Items/") % serverimage::component(*ID) %
                     QLatin1String("/Images/Primary?") % serverimage::currentQualityQuery() %
                     QLatin1String("&tag=") % serverimage::component(*primary);
}

void ORVXEmbyAlbumModel::buildImageWithEndpoint(const ORVXEmbyEndpointModel& endpoint, const QString& type)
{
    buildImageWithUrl(endpoint.url(), type);
}

ORVXAlbumModel ORVXEmbyAlbumModel::model() const
{
    // The url is not set and so holds nothing; the primary picture serves as the album's backdrop.
    return ORVXAlbumModel{
        .id = ID,
        .title = name,
        .type = type,
        .backdrop = image ? image->primary : std::nullopt,
    };
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyAlbumModel& album)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Id", album.ID);
        // The tag is kept flat in the record but nested in JSON: a tag "ab" is written as
        // {"Primary":"ab"} under ImageTags.
        writeIfSet(object, "ImageTags", album.primary, [](const QString& tag) {
            return Json::object({{"Primary", text(tag)}});
        });
        writeIfSet(object, "Name", album.name);
        writeIfSet(object, "image", album.image, record<ORVXMediaImageModel>);
        writeIfSet(object, "CollectionType", album.type);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyAlbumModel& album)
{
    expectObject(json, "library");
    ORVXEmbyAlbumModel read;
    read.ID = optionalMember(json, "Id", readText);
    // Only the primary tag is taken over, so other entries of ImageTags are not written back
    // later.
    if (auto tags = optionalMember(json, "ImageTags", readRecord<ORVXEmbyImageTag>))
        read.primary = tags->primary;
    read.name = optionalMember(json, "Name", readText);
    read.image = optionalMember(json, "image", readRecord<ORVXMediaImageModel>);
    read.type = optionalMember(json, "CollectionType", readText);
    album = std::move(read);
}

} // namespace orvane
