/*
 * Answers what kind of item a media record is and converts the record to and from JSON. The kind
 * tests and cast() share one text comparison, so a missing type is handled in one place. Writing
 * and reading use the same keys, and nested records go through the record helpers. Reading fills a
 * new item and then replaces the caller's, so nothing of the old item remains.
 */
#include "model/ORVXMediaModel.h"

#include "model/ModelJson.h"

#include <initializer_list>

namespace orvane {

using namespace modeljson;

namespace {

// Gives false for a missing type, so callers that accept people or items of no stated kind must
// test for that themselves.
bool typeIsOneOf(const std::optional<QString>& type, std::initializer_list<const char*> names)
{
    if (!type)
        return false;
    for (const char* name : names) {
        if (*type == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

// Copies the matching people in their original order. The list is empty both when the item has no
// actors field and when nobody in it matches.
QList<ORVXActorModel> ORVXMediaModel::cast() const
{
    QList<ORVXActorModel> people;
    if (!actors)
        return people;
    for (const ORVXActorModel& person : *actors) {
        // The missing type is tested first because typeIsOneOf answers false for it. Of three
        // people typed "Actor", "Director" and nothing, the first and third are kept.
        if (!person.type || typeIsOneOf(person.type, {"Actor", "GuestStar"}))
            people.append(person);
    }
    return people;
}

bool ORVXMediaModel::isAlbum() const
{
    // "MusicAlbum" is not among these names: a music album answers true to isMusicAlbum and false
    // here.
    return typeIsOneOf(type, {"BoxSet", "Album", "Playlist"});
}

bool ORVXMediaModel::isSeries() const
{
    return typeIsOneOf(type, {"Series"});
}

bool ORVXMediaModel::isSeason() const
{
    return typeIsOneOf(type, {"Season"});
}

bool ORVXMediaModel::isEpisode() const
{
    return typeIsOneOf(type, {"Episode"});
}

bool ORVXMediaModel::isMovie() const
{
    return typeIsOneOf(type, {"Movie"});
}

bool ORVXMediaModel::isMusicAlbum() const
{
    return typeIsOneOf(type, {"MusicAlbum"});
}

bool ORVXMediaModel::isAudio() const
{
    return typeIsOneOf(type, {"Audio", "Music"});
}

void to_json(nlohmann::ordered_json& json, const ORVXMediaModel& media)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "id", media.id);
        writeIfSet(object, "title", media.title);
        writeIfSet(object, "type", media.type);
        writeIfSet(object, "overview", media.overview);
        writeIfSet(object, "duration", media.duration);
        writeIfSet(object, "seriesId", media.seriesId);
        writeIfSet(object, "seriesName", media.seriesName);
        writeIfSet(object, "seasonId", media.seasonId);
        writeIfSet(object, "seasonName", media.seasonName);
        // Zero is a set value, so an episode of the specials keeps its parent number 0 and stays
        // distinct from an item without one.
        writeIfSet(object, "indexNumber", media.indexNumber, [](qint64 v) { return Json(v); });
        writeIfSet(object, "parentIndexNumber", media.parentIndexNumber, [](qint64 v) { return Json(v); });
        writeIfSet(object, "dateCreated", media.dateCreated);
        writeIfSet(object, "airDate", media.airDate);
        writeIfSet(object, "productionYear", media.productionYear);
        writeIfSet(object, "genres", media.genres, textList);
        writeIfSet(object, "actors", media.actors, recordList<ORVXActorModel>);
        // The image is a shared pointer, not an optional, so it gets its own null test; a null
        // pointer writes no key.
        if (media.image)
            object["image"] = record(*media.image);
        writeIfSet(object, "userData", media.userData, record<ORVXMediaUserData>);
        writeIfSet(object, "layoutType", media.layoutType, record<ORVXMediaLayoutType>);
        writeIfSet(object, "providerIds", media.providerIds, textMap);
        // A default-constructed item holds 0 here, not nothing, so it counts as set unless the
        // rating was cleared.
        writeIfSet(object, "communityRating", media.communityRating,
                   [](float v) { return number(v, "communityRating"); });
        writeIfSet(object, "ratings", media.ratings,
                   [](const QMap<QString, float>& v) { return floatMap(v, "ratings"); });
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaModel& media)
{
    expectObject(json, "media");
    ORVXMediaModel read;
    read.id = optionalMember(json, "id", readText);
    read.title = optionalMember(json, "title", readText);
    read.type = optionalMember(json, "type", readText);
    read.overview = optionalMember(json, "overview", readText);
    read.duration = optionalMember(json, "duration", readText);
    read.seriesId = optionalMember(json, "seriesId", readText);
    read.seriesName = optionalMember(json, "seriesName", readText);
    read.seasonId = optionalMember(json, "seasonId", readText);
    read.seasonName = optionalMember(json, "seasonName", readText);
    read.indexNumber = optionalMember(json, "indexNumber", readInt64);
    read.parentIndexNumber = optionalMember(json, "parentIndexNumber", readInt64);
    read.dateCreated = optionalMember(json, "dateCreated", readText);
    read.airDate = optionalMember(json, "airDate", readText);
    read.productionYear = optionalMember(json, "productionYear", readText);
    read.genres = optionalMember(json, "genres", readTextList);
    read.actors = optionalMember(json, "actors", readRecordList<ORVXActorModel>);
    // Each item read gets its own image record. Items that shared one pointer before being written
    // no longer share it afterwards, which matters wherever images are compared by identity.
    if (auto image = optionalMember(json, "image", readRecord<ORVXImageModel>))
        read.image = std::make_shared<ORVXImageModel>(std::move(*image));
    read.userData = optionalMember(json, "userData", readRecord<ORVXMediaUserData>);
    read.layoutType = optionalMember(json, "layoutType", readRecord<ORVXMediaLayoutType>);
    read.providerIds = optionalMember(json, "providerIds", readTextMap);
    // This assignment also clears the initial 0 that a new item carries; without it an absent
    // rating would read as 0.
    read.communityRating = optionalMember(json, "communityRating", readFloat);
    read.ratings = optionalMember(json, "ratings", readFloatMap);
    media = std::move(read);
}

} // namespace orvane
