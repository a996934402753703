#include "model/ORVXEmbyActorModel.h"

#include "model/ModelJson.h"
#include "model/ServerImageAddress.h"

#include <QStringBuilder>

#include <memory>

namespace orvane {

using namespace modeljson;

void ORVXEmbyActorModel::buildImageWithUrl(const std::optional<QString>& url, const QString& type)
{
    if (!image)
        image.emplace();
    const QString items = serverimage::base(url.value_or(QString()), type) + type +
                          QStringLiteral("/Items/") + serverimage::component(ID.value_or(QString()));
    image->primary = items + QStringLiteral("/Images/Primary");
    image->backdrop = items + QStringLiteral("/Images/Backdrop");
    image->logo = items + QStringLiteral("/Images/Logo");
}

ORVXActorModel ORVXEmbyActorModel::model() const
{
    auto common = std::make_shared<ORVXImageModel>();
    if (image) {
        common->primary = image->primary;
        common->backdrop = image->backdrop;
        common->logo = image->logo;
    }
    return ORVXActorModel{.id = ID, .name = name, .image = std::move(common), .role = role, .overview = name};
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyActorModel& actor)
{
    json = Json::object();
    writeIfSet(json, "Id", actor.ID);
    writeIfSet(json, "PrimaryImageTag", actor.primary);
    writeIfSet(json, "Name", actor.name);
    writeIfSet(json, "Role", actor.role);
    writeIfSet(json, "Type", actor.type);
    writeIfSet(json, "image", actor.image, record<ORVXMediaImageModel>);
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyActorModel& actor)
{
    expectObject(json, "People");
    ORVXEmbyActorModel read;
    read.ID = optionalMember(json, "Id", readText);
    read.primary = optionalMember(json, "PrimaryImageTag", readText);
    read.name = optionalMember(json, "Name", readText);
    read.role = optionalMember(json, "Role", readText);
    read.type = optionalMember(json, "Type", readText);
    read.image = optionalMember(json, "image", readRecord<ORVXMediaImageModel>);
    actor = std::move(read);
}

} // namespace orvane
