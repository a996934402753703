/*
 * Builds the address of a user's picture and converts the user to and from JSON. The picture needs
 * both ID and primaryImageTag, so buildImageWithUrl has to run after they are read, and again when
 * either changes.
 */
#include "model/ORVXEmbyUserEntityModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void ORVXEmbyUserEntityModel::buildImageWithUrl(const QString& url, const QString& type, PictureRoute route)
{
    // From here on `image` is set even if no picture results, so "image" is then written too.
    if (!image)
        image.emplace();
    image->backdrop.reset();
    image->logo.reset();
    // An address left from an earlier call is cleared, so it cannot outlive its tag.
    if (!ID || ID->isEmpty() || !primaryImageTag || primaryImageTag->isEmpty()) {
        image->primary.reset();
        return;
    }
    const QString root = serverimage::root(url, type);
    const QString user = serverimage::component(*ID);
    const QString tag = serverimage::component(*primaryImageTag);
    // With ID "7" and tag "ab", belowUser gives root + "/Users/7/Images/Primary?tag=ab" and
    // userImage gives root + "/UserImage?userId=7&tag=ab".
    image->primary =
        route == PictureRoute::userImage
            ? root + QStringLiteral("/UserImage?userId=") + user + QStringLiteral("&tag=") + tag
            : root + QStringLiteral("/Users/") + user + QStringLiteral("/Images/Primary?tag=") + tag;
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
