#include "model/ORVXEmbyMediaModel.h"

#include "model/ModelJson.h"
#include "model/ORVXEmbyPageable.h"

#include <QStringBuilder>

#include <array>
#include <charconv>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orvane {

using namespace modeljson;

namespace {

// Server positions are ticks of 100 nanoseconds; the common record keeps whole seconds.
constexpr qint64 kTicksPerSecond = 10'000'000;

QString decimal(const std::optional<qint64>& value)
{
    return QString::number(value.value_or(0));
}

} // namespace

ORVXMediaType ORVXEmbyMediaModel::mediaType() const
{
    if (!type)
        return ORVXMediaType::other;
    if (*type == QLatin1String("Series"))
        return ORVXMediaType::series;
    if (*type == QLatin1String("Movie"))
        return ORVXMediaType::movie;
    if (*type == QLatin1String("Episode"))
        return ORVXMediaType::episode;
    if (*type == QLatin1String("MusicAlbum"))
        return ORVXMediaType::musicAlbum;
    if (*type == QLatin1String("Audio"))
        return ORVXMediaType::audio;
    return ORVXMediaType::other;
}

void ORVXEmbyMediaModel::buildImageWithUrl(const QString& url, const QString& type)
{
    serverimage::ItemAddresses addresses(url, type);
    buildImage(addresses);
}

namespace {

// Writes the picture addresses of `item` into `target` (the wire record's own image record, or
// the common record's one when converting straight away): every member is overwritten.
template <typename Image>
void writePictures(const ORVXEmbyMediaModel& item, serverimage::ItemAddresses& addresses, Image& target)
{
    using serverimage::component;
    const QString& items = addresses.items;
    TextArena& texts = addresses.texts;
    // The picture `kind` of the owner whose id `owner` is already made safe, with its tag;
    // nothing without either.
    // `path` is the kind's part of ItemAddresses.
    const auto picture = [&](const QString& owner, const QString& path,
                             const std::optional<QString>& tag) -> std::optional<QString> {
        if (owner.isEmpty() || !tag || tag->isEmpty())
            return std::nullopt;
        return texts.make(items % owner % path % serverimage::Component(*tag).view());
    };
    const auto safe = [](const std::optional<QString>& id) { return id ? component(*id) : QString(); };
    // The first of the candidates that gives a picture; later ones are not built.
    const auto firstOf = [](auto... candidates) {
        std::optional<QString> found;
        ((found = candidates()) || ...);
        return found;
    };
    static const std::optional<QString> none;
    const auto tag =
        [&item](std::optional<QString> ORVXEmbyImageTag::*member) -> const std::optional<QString>& {
        return item.imageTag ? (*item.imageTag).*member : none;
    };
    // The item's own id stands in most of its addresses: it is checked once.
    const QString id = safe(item.ID);

    // Backdrops of the item, else of the parent that lends its own.
    const bool ownBackdrops = item.backdropImageTags && !item.backdropImageTags->isEmpty();
    const QString backdropOwner = ownBackdrops ? id : safe(item.parentBackdropItemId);
    const std::optional<QStringList>& backdropTags =
        ownBackdrops ? item.backdropImageTags : item.parentBackdropImageTags;
    QStringList backdrops;
    if (!backdropOwner.isEmpty() && backdropTags) {
        backdrops.reserve(backdropTags->size());
        for (qsizetype index = 0; index < backdropTags->size(); ++index) {
            // The index is written in place rather than as a text of its own.
            std::array<char, 24> digits{};
            const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
            backdrops.append(texts.make(items % backdropOwner % QLatin1String("/Images/Backdrop/") %
                                        QLatin1String(digits.data(), written) % addresses.indexedBackdrop %
                                        serverimage::Component(backdropTags->at(index)).view()));
        }
    }

    target.primary =
        firstOf([&] { return picture(id, addresses.primary, tag(&ORVXEmbyImageTag::primary)); },
                [&] {
                    return picture(safe(item.parentPrimaryImageItemId), addresses.primary,
                                   item.parentPrimaryImageTag);
                },
                [&] { return picture(safe(item.seriesId), addresses.primary, item.seriesPrimaryImageTag); });
    target.backdrop = backdropTags && !backdropTags->isEmpty()
                          ? picture(backdropOwner, addresses.backdrop, backdropTags->first())
                          : std::nullopt;
    target.backdrops = std::move(backdrops);
    target.logo = firstOf(
        [&] { return picture(id, addresses.logo, tag(&ORVXEmbyImageTag::logo)); },
        [&] { return picture(safe(item.parentLogoItemId), addresses.logo, item.parentLogoImageTag); });
    target.thumb = firstOf(
        [&] { return picture(id, addresses.thumb, tag(&ORVXEmbyImageTag::thumb)); },
        [&] { return picture(safe(item.parentThumbItemId), addresses.thumb, item.parentThumbImageTag); });
}

} // namespace

void ORVXEmbyMediaModel::buildImage(serverimage::ItemAddresses& addresses)
{
    if (!image)
        image.emplace();
    writePictures(*this, addresses, *image);
    if (actors) {
        for (ORVXEmbyActorModel& actor : *actors)
            actor.buildImage(addresses);
    }
}

void ORVXEmbyMediaModel::buildImage(const ORVXEndpointModel& endpoint, const QString& type)
{
    buildImageWithUrl(endpoint.url(), type);
}

QString ORVXEmbyMediaModel::datetime() const
{
    if (!productionYear || *productionYear < 0)
        return QString();
    const QString year = decimal(productionYear);
    if (!endDate)
        return year;
    if (endDate->size() >= 4)
        return year + QStringLiteral(" - ") + endDate->left(4);
    return year + QStringLiteral(" - Now");
}

std::optional<QString> ORVXEmbyMediaModel::backdropImage() const
{
    if (!image)
        return std::nullopt;
    return mediaType() == ORVXMediaType::episode ? image->primary : image->backdrop;
}

QString ORVXEmbyMediaModel::episodeShortName() const
{
    return QLatin1Char('S') + decimal(parentIndexNumber) + QStringLiteral(":E") + decimal(indexNumber);
}

QString ORVXEmbyMediaModel::episodeName() const
{
    const QString title = name.value_or(QString());
    if (indexNumber == -1)
        return title;
    return episodeShortName() + QStringLiteral(" - ") + title;
}

namespace {

// A member of `Wire`: shared from a kept record, taken over from one given up.
template <typename Wire, typename Member>
decltype(auto) take(Member& member)
{
    if constexpr (std::is_lvalue_reference_v<Wire>)
        return std::as_const(member);
    else
        return std::move(member);
}

// A whole number as decimal text, made in `texts` when there are any.
QString decimal(qint64 value, TextArena* texts)
{
    if (!texts)
        return QString::number(value);
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return texts->fromUtf8(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// The conversion of model(), from a kept record (whose texts and lists the common record then
// shares) or from one given up (whose texts and lists it takes over). With `addresses`, the
// picture addresses are made on the way, straight into the common records, as buildImage would
// make them.
template <typename Wire>
ORVXMediaModel toCommon(Wire&& wire, serverimage::ItemAddresses* addresses)
{
    TextArena* const texts = addresses ? &addresses->texts : nullptr;
    ORVXMediaModel common;
    // The item's picture record and those of its people in one allocation: each record is still
    // a separate object with an address of its own, which is what comparing images by identity
    // asks of them.
    const qsizetype people = wire.actors ? wire.actors->size() : 0;
    const auto pictures = std::make_shared<ORVXImageModel[]>(static_cast<std::size_t>(people) + 1);
    auto picture = std::shared_ptr<ORVXImageModel>(pictures, &pictures[0]);
    // First, while the texts it reads are still the wire record's.
    if (addresses) {
        writePictures(wire, *addresses, *picture);
    } else if (auto& image = wire.image) {
        picture->primary = take<Wire>(image->primary);
        picture->backdrop = image->backdrop;
        picture->logo = take<Wire>(image->logo);
        picture->thumb = take<Wire>(image->thumb);
        if (image->backdrops && !image->backdrops->isEmpty())
            picture->backdrops = take<Wire>(image->backdrops);
    }
    // Cards page through backdrops; an item without a list still offers its one backdrop.
    if (!picture->backdrops || picture->backdrops->isEmpty())
        picture->backdrops = QStringList{picture->backdrop.value_or(QString())};
    common.image = std::move(picture);

    common.id = take<Wire>(wire.ID).value_or(QString());
    common.type = take<Wire>(wire.type);
    common.title = take<Wire>(wire.name);
    common.overview = take<Wire>(wire.overview);
    common.seasonId = take<Wire>(wire.seasonId);
    common.seriesId = take<Wire>(wire.seriesId);
    common.seasonName = take<Wire>(wire.seasonName);
    common.seriesName = take<Wire>(wire.seriesName);
    common.genres = take<Wire>(wire.genres);
    // -1 is what a new record holds for "no number": no common value.
    const auto number = [](const std::optional<qint64>& value) {
        return value && *value >= 0 ? value : std::nullopt;
    };
    if (number(wire.productionYear))
        common.productionYear = decimal(*wire.productionYear, texts);
    common.indexNumber = number(wire.indexNumber);
    common.parentIndexNumber = number(wire.parentIndexNumber);
    common.dateCreated = take<Wire>(wire.dateCreated);
    common.airDate = take<Wire>(wire.premiereDate);
    if (wire.runTimeTicks && *wire.runTimeTicks >= 0)
        common.duration = decimal(*wire.runTimeTicks / kTicksPerSecond, texts);

    const std::optional<ORVXEmbyUserData>& userData = wire.userData;
    ORVXMediaUserData user;
    if (userData) {
        user.isFavorite = userData->isFavorite;
        user.unplayedItemCount = userData->unplayedItemCount;
        user.played = userData->played;
    }
    // Integer division truncates toward zero, as the common record's whole seconds require.
    user.playbackPositionTicks = (userData ? userData->PlaybackPositionTicks() : 0) / kTicksPerSecond;
    user.playedPercentage = (userData ? userData->playedPercentage.value_or(0) : 0) / 100.0;
    common.userData = user;

    if (wire.actors) {
        QList<ORVXActorModel> cast;
        cast.reserve(people);
        const auto image = [&pictures](qsizetype index) {
            return std::shared_ptr<ORVXImageModel>(pictures, &pictures[index + 1]);
        };
        // A list no copy shares is taken apart; a shared one would be copied whole first, so
        // its people are read instead.
        bool taken = false;
        if constexpr (!std::is_lvalue_reference_v<Wire>) {
            if (addresses && wire.actors->isDetached()) {
                for (qsizetype index = 0; index < people; ++index)
                    cast.append(std::move((*wire.actors)[index]).model(*addresses, image(index)));
                taken = true;
            }
        }
        for (qsizetype index = 0; !taken && index < people; ++index) {
            const ORVXEmbyActorModel& person = std::as_const(*wire.actors)[index];
            if (addresses)
                cast.append(ORVXEmbyActorModel(person).model(*addresses, image(index)));
            else
                cast.append(person.model(image(index)));
        }
        common.actors = std::move(cast);
    }
    common.providerIds = take<Wire>(wire.providerIds);
    common.communityRating = wire.communityRating;
    if (wire.criticRating)
        common.ratings = QMap<QString, float>{{QStringLiteral("rotten_tomatoes"), *wire.criticRating}};
    return common;
}

} // namespace

ORVXMediaModel ORVXEmbyMediaModel::model() const&
{
    return toCommon(*this, nullptr);
}

ORVXMediaModel ORVXEmbyMediaModel::model() &&
{
    return toCommon(std::move(*this), nullptr);
}

ORVXMediaModel ORVXEmbyMediaModel::model(serverimage::ItemAddresses& addresses) &&
{
    return toCommon(std::move(*this), &addresses);
}

namespace {

void prefetch(const std::optional<QString>& text)
{
    if (text)
        __builtin_prefetch(text->constData());
}

// Asks for the characters of the ids and tags the conversion of `item` checks, which a large
// page decoded long before has left far out of the cache: fetched while the item before is
// converted, they are there when its turn comes.
void prefetchChecked(const ORVXEmbyMediaModel& item)
{
    prefetch(item.ID);
    if (item.imageTag) {
        prefetch(item.imageTag->primary);
        prefetch(item.imageTag->logo);
        prefetch(item.imageTag->thumb);
    }
    if (item.backdropImageTags && !item.backdropImageTags->isEmpty())
        __builtin_prefetch(item.backdropImageTags->constFirst().constData());
    if (item.actors) {
        for (const ORVXEmbyActorModel& person : *item.actors) {
            prefetch(person.ID);
            prefetch(person.primary);
        }
    }
}

} // namespace

QList<ORVXMediaModel> convertItems(QList<ORVXEmbyMediaModel> items, serverimage::ItemAddresses& addresses)
{
    QList<ORVXMediaModel> converted;
    converted.reserve(items.size());
    // Each wire record is let go as soon as it is converted, while it is still in the cache,
    // rather than all of them in one more pass over the page afterwards.
    while (!items.isEmpty()) {
        if (items.size() > 1)
            prefetchChecked(std::as_const(items)[1]);
        converted.append(std::move(items.first()).model(addresses));
        items.removeFirst();
    }
    return converted;
}

std::optional<ConvertedMediaPage> decodeConvertedPage(const std::optional<QByteArray>& json,
                                                      serverimage::ItemAddresses& addresses)
{
    if (!json)
        return std::nullopt;
    if (auto page = readConvertedAnswer(*json, addresses))
        return page;
    std::optional<ORVXEmbyPageable<ORVXEmbyMediaModel>> page = treeDecodePageable<ORVXEmbyMediaModel>(*json);
    if (!page)
        return std::nullopt;
    return convertPage(std::move(*page), addresses);
}

ConvertedMediaPage convertPage(ORVXEmbyPageable<ORVXEmbyMediaModel> page,
                               serverimage::ItemAddresses& addresses, std::optional<qsizetype> maxItems)
{
    ConvertedMediaPage converted{.items = std::nullopt, .totalCount = page.totalCount};
    if (page.items) {
        if (maxItems && page.items->size() > std::max<qsizetype>(*maxItems, 0))
            page.items->resize(std::max<qsizetype>(*maxItems, 0));
        converted.items = convertItems(std::move(*page.items), addresses);
    }
    return converted;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaModel& media)
{
    writeObject(json, [&](Json& object) {
        const auto integer = [](qint64 value) { return Json(value); };
        writeIfSet(object, "Id", media.ID);
        writeIfSet(object, "SeriesName", media.seriesName);
        writeIfSet(object, "SeriesId", media.seriesId);
        writeIfSet(object, "SeasonName", media.seasonName);
        writeIfSet(object, "SeasonId", media.seasonId);
        writeIfSet(object, "Name", media.name);
        writeIfSet(object, "Overview", media.overview);
        writeIfSet(object, "ProductionYear", media.productionYear, integer);
        writeIfSet(object, "ParentIndexNumber", media.parentIndexNumber, integer);
        writeIfSet(object, "IndexNumber", media.indexNumber, integer);
        writeIfSet(object, "EndDate", media.endDate);
        writeIfSet(object, "DateCreated", media.dateCreated);
        writeIfSet(object, "Genres", media.genres, textList);
        writeIfSet(object, "People", media.actors, recordList<ORVXEmbyActorModel>);
        writeIfSet(object, "Type", media.type);
        writeIfSet(object, "UserData", media.userData, record<ORVXEmbyUserData>);
        writeIfSet(object, "ImageTags", media.imageTag, record<ORVXEmbyImageTag>);
        writeIfSet(object, "Image", media.image, record<ORVXMediaImageModel>);
        writeIfSet(object, "BackdropImageTags", media.backdropImageTags, textList);
        writeIfSet(object, "ProviderIds", media.providerIds, textMap);
        writeIfSet(object, "CommunityRating", media.communityRating,
                   [](float value) { return number(value, "CommunityRating"); });
        writeIfSet(object, "RunTimeTicks", media.runTimeTicks, integer);
        writeIfSet(object, "PremiereDate", media.premiereDate);
        writeIfSet(object, "CriticRating", media.criticRating,
                   [](float value) { return number(value, "CriticRating"); });
        writeIfSet(object, "ParentBackdropItemId", media.parentBackdropItemId);
        writeIfSet(object, "ParentBackdropImageTags", media.parentBackdropImageTags, textList);
        writeIfSet(object, "ParentPrimaryImageItemId", media.parentPrimaryImageItemId);
        writeIfSet(object, "ParentPrimaryImageTag", media.parentPrimaryImageTag);
        writeIfSet(object, "SeriesPrimaryImageTag", media.seriesPrimaryImageTag);
        writeIfSet(object, "ParentLogoItemId", media.parentLogoItemId);
        writeIfSet(object, "ParentLogoImageTag", media.parentLogoImageTag);
        writeIfSet(object, "ParentThumbItemId", media.parentThumbItemId);
        writeIfSet(object, "ParentThumbImageTag", media.parentThumbImageTag);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaModel& media)
{
    expectObject(json, "item");
    ORVXEmbyMediaModel read;
    read.ID = optionalMember(json, "Id", readText);
    read.seriesName = optionalMember(json, "SeriesName", readText);
    read.seriesId = optionalMember(json, "SeriesId", readText);
    read.seasonName = optionalMember(json, "SeasonName", readText);
    read.seasonId = optionalMember(json, "SeasonId", readText);
    read.name = optionalMember(json, "Name", readText);
    read.overview = optionalMember(json, "Overview", readText);
    read.productionYear = optionalMember(json, "ProductionYear", readInt64);
    read.parentIndexNumber = optionalMember(json, "ParentIndexNumber", readInt64);
    read.indexNumber = optionalMember(json, "IndexNumber", readInt64);
    read.endDate = optionalMember(json, "EndDate", readText);
    read.dateCreated = optionalMember(json, "DateCreated", readText);
    read.genres = optionalMember(json, "Genres", readTextList);
    read.actors = optionalMember(json, "People", readRecordList<ORVXEmbyActorModel>);
    read.type = optionalMember(json, "Type", readText);
    read.userData = optionalMember(json, "UserData", readRecord<ORVXEmbyUserData>);
    read.imageTag = optionalMember(json, "ImageTags", readRecord<ORVXEmbyImageTag>);
    read.image = optionalMember(json, "Image", readRecord<ORVXMediaImageModel>);
    read.backdropImageTags = optionalMember(json, "BackdropImageTags", readTextList);
    read.providerIds = optionalMember(json, "ProviderIds", readTextMap);
    read.communityRating = optionalMember(json, "CommunityRating", readFloat);
    read.runTimeTicks = optionalMember(json, "RunTimeTicks", readInt64);
    read.premiereDate = optionalMember(json, "PremiereDate", readText);
    read.criticRating = optionalMember(json, "CriticRating", readFloat);
    read.parentBackdropItemId = optionalMember(json, "ParentBackdropItemId", readText);
    read.parentBackdropImageTags = optionalMember(json, "ParentBackdropImageTags", readTextList);
    read.parentPrimaryImageItemId = optionalMember(json, "ParentPrimaryImageItemId", readText);
    read.parentPrimaryImageTag = optionalMember(json, "ParentPrimaryImageTag", readText);
    read.seriesPrimaryImageTag = optionalMember(json, "SeriesPrimaryImageTag", readText);
    read.parentLogoItemId = optionalMember(json, "ParentLogoItemId", readText);
    read.parentLogoImageTag = optionalMember(json, "ParentLogoImageTag", readText);
    read.parentThumbItemId = optionalMember(json, "ParentThumbItemId", readText);
    read.parentThumbImageTag = optionalMember(json, "ParentThumbImageTag", readText);
    media = std::move(read);
}

} // namespace orvane
