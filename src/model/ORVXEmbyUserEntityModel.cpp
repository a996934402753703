#include "model/ORVXEmbyUserEntityModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void ORVXEmbyUserEntityModel::buildImageWithUrl(const QString& url, const QString& type)
{
    if (!image)
        image.emplace();
    // The server address is used as given, a trailing "/" included.
    const QString prefix = type.isEmpty() ? QString() : QLatin1Char('/') + type;
    image->primary = url + prefix + QStringLiteral("/Users/") +
                     serverimage::component(ID.value_or(QString())) + QStringLiteral("/Images/Primary");
    image->backdrop.reset();
    image->logo.reset();
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyUserEntityModel& user)
{
    json = Json::object();
    writeIfSet(json, "Name", user.name);
    writeIfSet(json, "Id", user.ID);
    writeIfSet(json, "ServerId", user.serverId);
    writeIfSet(json, "image", user.image, record<ORVXMediaImageModel>);
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyUserEntityModel& user)
{
    expectObject(json, "User");
    ORVXEmbyUserEntityModel read;
    read.name = optionalMember(json, "Name", readText);
    read.ID = optionalMember(json, "Id", readText);
    read.serverId = optionalMember(json, "ServerId", readText);
    read.image = optionalMember(json, "image", readRecord<ORVXMediaImageModel>);
    user = std::move(read);
}

} // namespace orvane
