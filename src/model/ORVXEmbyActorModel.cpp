#include "model/ORVXEmbyActorModel.h"

#include "model/ModelJson.h"
#include "model/ServerImageAddress.h"

#include <QStringBuilder>

#include <memory>

namespace orvane {

using namespace modeljson;

void ORVXEmbyActorModel::buildImageWithUrl(const std::optional<QString>& url, const QString& type)
{
    buildImage(serverimage::base(url.value_or(QString()), type) % type % QLatin1String("/Items/"));
}

void ORVXEmbyActorModel::buildImage(const QString& items)
{
    if (!image)
        image.emplace();
    // A person without a picture tag has no picture; people have no backdrop or logo here.
    image->backdrop.reset();
    image->logo.reset();
    if (!ID || ID->isEmpty() || !primary || primary->isEmpty()) {
        image->primary.reset();
        return;
    }
    // One expression, so the address is built in one allocation: a page holds thousands.
    image->primary = items % serverimage::component(*ID) % QLatin1String("/Images/Primary?") %
                     QLatin1String(kPersonPictureQuery) % QLatin1String("&tag=") %
                     serverimage::component(*primary);
}

ORVXActorModel ORVXEmbyActorModel::model() const
{
    auto common = std::make_shared<ORVXImageModel>();
    if (image) {
        common->primary = image->primary;
        common->backdrop = image->backdrop;
        common->logo = image->logo;
    }
    return ORVXActorModel{
        .id = ID, .name = name, .image = std::move(common), .role = role, .overview = name, .type = type};
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyActorModel& actor)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Id", actor.ID);
        writeIfSet(object, "PrimaryImageTag", actor.primary);
        writeIfSet(object, "Name", actor.name);
        writeIfSet(object, "Role", actor.role);
        writeIfSet(object, "Type", actor.type);
        writeIfSet(object, "image", actor.image, record<ORVXMediaImageModel>);
    });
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
