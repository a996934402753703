#include "model/ORVXEmbyAlbumModel.h"

#include "model/ModelJson.h"

#include <QStringBuilder>

namespace orvane {

using namespace modeljson;

void ORVXEmbyAlbumModel::buildImageWithUrl(const QString& url, const QString& type)
{
    if (!image)
        image.emplace();
    const QString query = serverimage::currentQualityQuery();
    const QString images = serverimage::base(url, type) % type % QLatin1String("/Items/") %
                           serverimage::component(ID.value_or(QString())) % QLatin1String("/Images/");
    image->primary = images % QLatin1String("Primary?") % query;
    image->backdrop = images % QLatin1String("Backdrop?") % query;
    image->logo = images % QLatin1String("Logo?") % query;
}

void ORVXEmbyAlbumModel::buildImageWithEndpoint(const ORVXEmbyEndpointModel& endpoint, const QString& type)
{
    buildImageWithUrl(endpoint.url(), type);
}

ORVXAlbumModel ORVXEmbyAlbumModel::model() const
{
    return ORVXAlbumModel{
        .id = ID,
        .title = name,
        .type = type,
        .backdrop = image ? image->primary : std::nullopt,
    };
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyAlbumModel& album)
{
    json = Json::object();
    writeIfSet(json, "Id", album.ID);
    writeIfSet(json, "Primary", album.primary);
    writeIfSet(json, "Name", album.name);
    writeIfSet(json, "image", album.image, record<ORVXMediaImageModel>);
    writeIfSet(json, "CollectionType", album.type);
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyAlbumModel& album)
{
    expectObject(json, "library");
    ORVXEmbyAlbumModel read;
    read.ID = optionalMember(json, "Id", readText);
    read.primary = optionalMember(json, "Primary", readText);
    read.name = optionalMember(json, "Name", readText);
    read.image = optionalMember(json, "image", readRecord<ORVXMediaImageModel>);
    read.type = optionalMember(json, "CollectionType", readText);
    album = std::move(read);
}

} // namespace orvane
