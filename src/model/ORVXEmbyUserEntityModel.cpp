#include "model/ORVXEmbyUserEntityModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void ORVXEmbyUserEntityModel::buildImageWithUrl(const QString& url, const QString& type)
{
    if (!image)
        image.emplace();
    image->backdrop.reset();
    image->logo.reset();
    if (!ID || ID->isEmpty() || !primaryImageTag || primaryImageTag->isEmpty()) {
        image->primary.reset();
        return;
    }
    const QString server = url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
    const QString prefix = type.isEmpty() ? QString() : QLatin1Char('/') + type;
    image->primary = server + prefix + QStringLiteral("/Users/") + serverimage::component(*ID) +
                     QStringLiteral("/Images/Primary?tag=") + serverimage::component(*primaryImageTag);
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyUserEntityModel& user)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Name", user.name);
        writeIfSet(object, "Id", user.ID);
        writeIfSet(object, "ServerId", user.serverId);
        writeIfSet(object, "PrimaryImageTag", user.primaryImageTag);
        writeIfSet(object, "image", user.image, record<ORVXMediaImageModel>);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyUserEntityModel& user)
{
    expectObject(json, "User");
    ORVXEmbyUserEntityModel read;
    read.name = optionalMember(json, "Name", readText);
    read.ID = optionalMember(json, "Id", readText);
    read.serverId = optionalMember(json, "ServerId", readText);
    read.primaryImageTag = optionalMember(json, "PrimaryImageTag", readText);
    read.image = optionalMember(json, "image", readRecord<ORVXMediaImageModel>);
    user = std::move(read);
}

} // namespace orvane
