#include "model/ORVXEmbyActorModel.h"

#include "model/ModelJson.h"
#include "model/ServerImageAddress.h"

#include <QStringBuilder>

#include <memory>

namespace orvane {

using namespace modeljson;

void ORVXEmbyActorModel::buildImageWithUrl(const std::optional<QString>& url, const QString& type)
{
    buildImage(serverimage::root(url.value_or(QString()), type) % QLatin1String("/Items/"));
}

namespace {

// The primary address of `actor` below `items`, with `path` (ItemAddresses::personPrimary) after
// its id, made into a text by `make`; nothing for a person without a picture tag.
template <typename Make>
std::optional<QString> primaryAddress(const ORVXEmbyActorModel& actor, const QString& items,
                                      const QString& path, Make make)
{
    if (!actor.ID || actor.ID->isEmpty() || !actor.primary || actor.primary->isEmpty())
        return std::nullopt;
    // One expression, so the address is built in one go: a page holds thousands.
    return make(items % serverimage::Component(*actor.ID).view() % path %
                serverimage::Component(*actor.primary).view());
}

// Writes the primary address of `actor` below `items`, the address made into a text by `make`.
template <typename Make>
void writeImage(ORVXEmbyActorModel& actor, const QString& items, const QString& path, Make make)
{
    std::optional<ORVXMediaImageModel>& image = actor.image;
    if (!image)
        image.emplace();
    // People have no backdrop or logo here.
    image->backdrop.reset();
    image->logo.reset();
    image->primary = primaryAddress(actor, items, path, make);
}

// Makes an address in the page's texts.
auto inTexts(serverimage::ItemAddresses& addresses)
{
    return [&addresses](const auto& address) { return addresses.texts.make(address); };
}

} // namespace

void ORVXEmbyActorModel::buildImage(const QString& items)
{
    writeImage(*this, items, serverimage::personPicturePath(),
               [](const auto& address) { return QString(address); });
}

void ORVXEmbyActorModel::buildImage(serverimage::ItemAddresses& addresses)
{
    writeImage(*this, addresses.items, addresses.personPrimary, inTexts(addresses));
}

ORVXActorModel ORVXEmbyActorModel::model(serverimage::ItemAddresses& addresses,
                                         std::shared_ptr<ORVXImageModel> image) &&
{
    // Backdrop and logo stay empty, as model() copies them from a built record.
    image->primary = primaryAddress(*this, addresses.items, addresses.personPrimary, inTexts(addresses));
    return ORVXActorModel{.id = std::move(ID),
                          .name = name,
                          .image = std::move(image),
                          .role = std::move(role),
                          .overview = std::move(name),
                          .type = std::move(type)};
}

ORVXActorModel ORVXEmbyActorModel::model() const
{
    return model(std::make_shared<ORVXImageModel>());
}

ORVXActorModel ORVXEmbyActorModel::model(std::shared_ptr<ORVXImageModel> image) const
{
    if (this->image) {
        image->primary = this->image->primary;
        image->backdrop = this->image->backdrop;
        image->logo = this->image->logo;
    }
    return ORVXActorModel{
        .id = ID, .name = name, .image = std::move(image), .role = role, .overview = name, .type = type};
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
