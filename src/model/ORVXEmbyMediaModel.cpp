#include "model/ORVXEmbyMediaModel.h"

#include "model/ModelJson.h"

#include <QStringBuilder>

#include <memory>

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
    using serverimage::component;
    const QString base = serverimage::base(url, type);
    const QString query = serverimage::currentQualityQuery();
    const QString items = base % type % QLatin1String("/Items/");
    const QString item = items % component(id());
    // An episode's logo is its series' logo.
    const QString logoOwner = mediaType() == ORVXMediaType::episode ? seriesId.value_or(QString()) : id();
    const QString primaryTag = imageTag ? imageTag->primary.value_or(QString()) : QString();

    if (!image)
        image.emplace();
    image->primary =
        item % QLatin1String("/Images/Primary?") % query % QLatin1String("&tag=") % component(primaryTag);
    // The servers send no tag for the single backdrop; the address ends in an empty one.
    image->backdrop = item % QLatin1String("/Images/Backdrop?") % query % QLatin1String("&tag=");
    image->logo =
        items % component(logoOwner) % QLatin1String("/Images/Logo?") % query % QLatin1String("&tag=");

    QStringList backdrops;
    if (backdropImageTags) {
        backdrops.reserve(backdropImageTags->size());
        for (qsizetype index = 0; index < backdropImageTags->size(); ++index) {
            backdrops.append(item % QLatin1String("/Images/Backdrop/") % QString::number(index) %
                             QLatin1Char('?') % query % QLatin1String("&tag=") %
                             component(backdropImageTags->at(index)));
        }
    }
    image->backdrops = std::move(backdrops);

    if (actors) {
        for (ORVXEmbyActorModel& actor : *actors)
            actor.buildImageWithUrl(base, type);
    }
}

void ORVXEmbyMediaModel::buildImage(const ORVXEndpointModel& endpoint, const QString& type)
{
    buildImageWithUrl(endpoint.url(), type);
}

QString ORVXEmbyMediaModel::datetime() const
{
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

ORVXMediaModel ORVXEmbyMediaModel::model() const
{
    ORVXMediaModel common;
    common.id = id();
    common.type = type;
    common.title = name;
    common.overview = overview;
    common.seasonId = seasonId;
    common.seriesId = seriesId;
    common.seasonName = seasonName;
    common.seriesName = seriesName;
    common.genres = genres;
    common.productionYear = decimal(productionYear);
    common.dateCreated = dateCreated;

    ORVXMediaUserData user;
    if (userData) {
        user.isFavorite = userData->isFavorite;
        user.unplayedItemCount = userData->unplayedItemCount;
    }
    // Integer division truncates toward zero, as the common record's whole seconds require.
    user.playbackPositionTicks = (userData ? userData->PlaybackPositionTicks() : 0) / kTicksPerSecond;
    user.playedPercentage = (userData ? userData->playedPercentage.value_or(0) : 0) / 100.0;
    common.userData = user;

    auto picture = std::make_shared<ORVXImageModel>();
    if (image) {
        picture->primary = image->primary;
        picture->backdrop = image->backdrop;
        picture->logo = image->logo;
    }
    // Cards page through backdrops; an item without a list still offers its one backdrop.
    if (image && image->backdrops && !image->backdrops->isEmpty())
        picture->backdrops = image->backdrops;
    else
        picture->backdrops = QStringList{picture->backdrop.value_or(QString())};
    common.image = std::move(picture);

    if (actors) {
        QList<ORVXActorModel> people;
        people.reserve(actors->size());
        for (const ORVXEmbyActorModel& actor : *actors)
            people.append(actor.model());
        common.actors = std::move(people);
    }
    common.providerIds = providerIds;
    common.communityRating = communityRating;
    return common;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaModel& media)
{
    json = Json::object();
    const auto integer = [](qint64 value) { return Json(value); };
    writeIfSet(json, "Id", media.ID);
    writeIfSet(json, "SeriesName", media.seriesName);
    writeIfSet(json, "SeriesId", media.seriesId);
    writeIfSet(json, "SeasonName", media.seasonName);
    writeIfSet(json, "SeasonId", media.seasonId);
    writeIfSet(json, "Name", media.name);
    writeIfSet(json, "Overview", media.overview);
    writeIfSet(json, "ProductionYear", media.productionYear, integer);
    writeIfSet(json, "ParentIndexNumber", media.parentIndexNumber, integer);
    writeIfSet(json, "IndexNumber", media.indexNumber, integer);
    writeIfSet(json, "EndDate", media.endDate);
    writeIfSet(json, "DateCreated", media.dateCreated);
    writeIfSet(json, "Genres", media.genres, textList);
    writeIfSet(json, "People", media.actors, recordList<ORVXEmbyActorModel>);
    writeIfSet(json, "Type", media.type);
    writeIfSet(json, "UserData", media.userData, record<ORVXEmbyUserData>);
    writeIfSet(json, "ImageTags", media.imageTag, record<ORVXEmbyImageTag>);
    writeIfSet(json, "Image", media.image, record<ORVXMediaImageModel>);
    writeIfSet(json, "BackdropImageTags", media.backdropImageTags, textList);
    writeIfSet(json, "ProviderIds", media.providerIds, textMap);
    writeIfSet(json, "CommunityRating", media.communityRating,
               [](float value) { return number(value, "CommunityRating"); });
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
    media = std::move(read);
}

} // namespace orvane
