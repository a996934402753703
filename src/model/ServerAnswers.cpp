// The fast readers of the wire records (see AnswerJson.h). Each mirrors its record's
// from_json member by member: the same keys, the same defaults, and where from_json would
// refuse a value, a reader that gives up so that from_json can refuse it in its own words.

#include "model/AnswerJson.h"
#include "model/ORVXEmbyActorModel.h"
#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyImageTag.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbySiteModel.h"
#include "model/ORVXEmbyUserData.h"
#include "model/ORVXEmbyUserEntityModel.h"

namespace orvane {

using namespace answerjson;
// Readers passed by name are qualified: modeljson has functions of the same names, which
// another file of the same unity batch may have brought into scope.

namespace {

ORVXEmbyUserData readUserData(Value value)
{
    // The four numbers are cleared explicitly, so an absent key leaves nothing whatever initial
    // values the record declares. The two flags are not named here and keep their own initial
    // values until their keys arrive.
    ORVXEmbyUserData read{.unplayedItemCount = std::nullopt,
                          .playbackPositionTicks = std::nullopt,
                          .playedPercentage = std::nullopt,
                          .playCount = std::nullopt};
    // The callback returns true once it has dealt with a member, and false, with the member
    // untouched, for a key it does not know. The other readers here follow the same rule, so a new
    // branch must fall through to the final return.
    members(value, [&](Key key, Value& member) {
        if (key == "UnplayedItemCount")
            assign(read.unplayedItemCount, member, int64);
        else if (key == "PlaybackPositionTicks")
            assign(read.playbackPositionTicks, member, int64);
        else if (key == "PlayedPercentage")
            assign(read.playedPercentage, member, answerjson::number);
        else if (key == "PlayCount")
            assign(read.playCount, member, int64);
        else if (key == "IsFavorite")
            read.isFavorite = flagOrFalse(member);
        else if (key == "Played")
            read.played = flagOrFalse(member);
        else
            return false;
        return true;
    });
    return read;
}

// Serves both an item's and a library's "ImageTags". Only these three kinds of picture have a
// field; tags of other kinds are reported as unknown keys.
ORVXEmbyImageTag readImageTag(Value value)
{
    ORVXEmbyImageTag read;
    members(value, [&](Key key, Value& member) {
        if (key == "Primary")
            assign(read.primary, member);
        else if (key == "Logo")
            assign(read.logo, member);
        else if (key == "Thumb")
            assign(read.thumb, member);
        else
            return false;
        return true;
    });
    return read;
}

// Fills `read`, a new record.
void readPerson(Value value, ORVXEmbyActorModel& read)
{
    // The same people recur through a page (a series' cast on each of its episodes, an
    // actor across films), so their texts are shared: names, roles and kinds always, since
    // different people share them too; ids and picture tags while the page's people repeat.
    members(value, [&](Key key, Value& member) {
        // The branches are tied to exact spelling: people, libraries and users carry "image" in
        // lower case, while an item carries "Image".
        if (key == "Name")
            assign(read.name, member, sharedText);
        else if (key == "Id")
            assign(read.ID, member, [](Value id) { return sharedIfRepeating(id, Repeats::personId); });
        else if (key == "Role")
            assign(read.role, member, sharedText);
        else if (key == "Type")
            assign(read.type, member, sharedText);
        else if (key == "PrimaryImageTag")
            assign(read.primary, member,
                   [](Value tag) { return sharedIfRepeating(tag, Repeats::personPicture); });
        else if (key == "image")
            storedOnly(member);
        else
            return false;
        return true;
    });
}

// The members of an item by how often a server sends them, most frequent first. Fills `read`,
// a new record.
void readItem(Value value, ORVXEmbyMediaModel& read)
{
    // These three numbers are emptied before reading, so that an item without the key ends with
    // nothing and not with the record's initial value.
    read.productionYear = std::nullopt;
    read.parentIndexNumber = std::nullopt;
    read.indexNumber = std::nullopt;
    // The keys are all different, so the order of the branches affects speed and not the result.
    // "Id" is found at the second comparison, "ParentThumbImageTag" only at the thirty-second.
    members(value, [&](Key key, Value& member) {
        // Type, genres and season name use the shared-text readers because values such as
        // "Episode" recur from item to item; names, overviews and ids are read as plain texts.
        if (key == "Name")
            assign(read.name, member);
        else if (key == "Id")
            assign(read.ID, member);
        else if (key == "Type")
            assign(read.type, member, sharedText);
        else if (key == "Overview")
            assign(read.overview, member);
        else if (key == "People")
            assign(read.actors, member,
                   [](Value people) { return list<ORVXEmbyActorModel>(people, readPerson); });
        else if (key == "UserData")
            assign(read.userData, member, readUserData);
        else if (key == "ImageTags")
            assign(read.imageTag, member, readImageTag);
        else if (key == "BackdropImageTags")
            assign(read.backdropImageTags, member, answerjson::textList);
        else if (key == "Genres")
            assign(read.genres, member, sharedTextList);
        else if (key == "ProductionYear")
            assign(read.productionYear, member, int64);
        else if (key == "CommunityRating")
            assign(read.communityRating, member, singleNumber);
        else if (key == "RunTimeTicks")
            assign(read.runTimeTicks, member, int64);
        else if (key == "PremiereDate")
            assign(read.premiereDate, member);
        else if (key == "DateCreated")
            assign(read.dateCreated, member);
        else if (key == "ProviderIds")
            assign(read.providerIds, member, answerjson::textMap);
        else if (key == "EndDate")
            assign(read.endDate, member);
        else if (key == "CriticRating")
            assign(read.criticRating, member, singleNumber);
        else if (key == "SeriesName")
            assign(read.seriesName, member);
        else if (key == "SeriesId")
            assign(read.seriesId, member);
        else if (key == "SeasonName")
            assign(read.seasonName, member, sharedText);
        else if (key == "SeasonId")
            assign(read.seasonId, member);
        else if (key == "IndexNumber")
            assign(read.indexNumber, member, int64);
        else if (key == "ParentIndexNumber")
            assign(read.parentIndexNumber, member, int64);
        else if (key == "SeriesPrimaryImageTag")
            assign(read.seriesPrimaryImageTag, member);
        else if (key == "ParentBackdropItemId")
            assign(read.parentBackdropItemId, member);
        else if (key == "ParentBackdropImageTags")
            assign(read.parentBackdropImageTags, member, answerjson::textList);
        else if (key == "ParentPrimaryImageItemId")
            assign(read.parentPrimaryImageItemId, member);
        else if (key == "ParentPrimaryImageTag")
            assign(read.parentPrimaryImageTag, member);
        else if (key == "ParentLogoItemId")
            assign(read.parentLogoItemId, member);
        else if (key == "ParentLogoImageTag")
            assign(read.parentLogoImageTag, member);
        else if (key == "ParentThumbItemId")
            assign(read.parentThumbItemId, member);
        else if (key == "ParentThumbImageTag")
            assign(read.parentThumbImageTag, member);
        else if (key == "Image")
            storedOnly(member);
        else
            return false;
        return true;
    });
}

ORVXEmbyAlbumModel readLibrary(Value value)
{
    ORVXEmbyAlbumModel read;
    // Of "ImageTags" only the primary tag is kept. An object with "Primary" and "Logo" yields the
    // first and drops the second; one without "Primary" leaves the library without a picture. Null
    // is tested here because readImageTag is called directly, not through assign.
    members(value, [&](Key key, Value& member) {
        if (key == "Id")
            assign(read.ID, member);
        else if (key == "Name")
            assign(read.name, member);
        else if (key == "CollectionType")
            assign(read.type, member);
        else if (key == "ImageTags")
            read.primary = isNull(member) ? std::nullopt : readImageTag(member).primary;
        else if (key == "image")
            storedOnly(member);
        else
            return false;
        return true;
    });
    return read;
}

// Used in two ways: through recordReader for each user of a page, and by readSignIn for the user
// nested in a sign-in answer. A change to its keys affects both.
ORVXEmbyUserEntityModel readUser(Value value)
{
    ORVXEmbyUserEntityModel read;
    members(value, [&](Key key, Value& member) {
        if (key == "Name")
            assign(read.name, member);
        else if (key == "Id")
            assign(read.ID, member);
        else if (key == "ServerId")
            assign(read.serverId, member);
        else if (key == "PrimaryImageTag")
            assign(read.primaryImageTag, member);
        else if (key == "image")
            storedOnly(member);
        else
            return false;
        return true;
    });
    return read;
}

ORVXEmbySiteModel readSignIn(Value value)
{
    ORVXEmbySiteModel read;
    // "Server" and "Endpoints" are recognised but fill no field, so this reader does not supply
    // the session's addresses.
    members(value, [&](Key key, Value& member) {
        if (key == "Type")
            assign(read.type, member);
        else if (key == "AccessToken")
            assign(read.accessToken, member);
        else if (key == "ServerId")
            assign(read.serverId, member);
        else if (key == "User")
            assign(read.user, member, readUser);
        else if (key == "Server" || key == "Endpoints")
            storedOnly(member);
        else
            return false;
        return true;
    });
    return read;
}

// The reader of a record of a page.
template <typename T>
constexpr auto recordReader()
{
    // The choice has to be made at compile time, because the readers have different signatures:
    // items and people are filled through a reference, the others are returned. The final branch
    // takes whatever type is left, which is the sign-in record; a new record type needs its own
    // branch above it.
    if constexpr (std::is_same_v<T, ORVXEmbyMediaModel>)
        return readItem;
    else if constexpr (std::is_same_v<T, ORVXEmbyActorModel>)
        return readPerson;
    else if constexpr (std::is_same_v<T, ORVXEmbyAlbumModel>)
        return readLibrary;
    else if constexpr (std::is_same_v<T, ORVXEmbyUserEntityModel>)
        return readUser;
    else
        return readSignIn;
}

// The records of an answer of `bytes` in all: the whole answer is walked once, as it is read,
// not counted first.
template <typename T>
QList<T> readRecords(Value items, std::size_t bytes)
{
    // The record count is only estimated, from the byte size of the answer.
    return list<T>(items, recordReader<T>(), guessedRecords(bytes));
}

// A page's members, with each record of "Items" given to `readItems`.
template <typename Page, typename ReadItems>
Page readPageWith(Value value, ReadItems readItems)
{
    // Works for any page type that has `items` and `totalCount`. The two keys may come in either
    // order, and the total is the server's number as sent, not the length of the list that was
    // read.
    Page read;
    members(value, [&](Key key, Value& member) {
        if (key == "Items")
            assign(read.items, member, readItems);
        else if (key == "TotalRecordCount")
            assign(read.totalCount, member, int64);
        else
            return false;
        return true;
    });
    return read;
}

} // namespace

// Reads a page of items straight into the server-independent form. Each wire record is converted
// as soon as it is read, so the page is never held as a full list of wire records. Every
// conversion uses the same `addresses` object. With a limit of 20 and a "TotalRecordCount" of 500,
// the page holds at most 20 items while its total stays 500.
std::optional<ConvertedMediaPage> readConvertedAnswer(const QByteArray& body,
                                                      serverimage::ItemAddresses& addresses,
                                                      std::optional<qsizetype> maxItems)
{
    const std::size_t bytes = static_cast<std::size_t>(body.size());
    const auto convertedItem = [&addresses](Value value) {
        ORVXEmbyMediaModel item;
        readItem(value, item);
        // The wire item is local and not used again, so the conversion is called on it as an
        // expiring value.
        return std::move(item).model(addresses);
    };
    return readDocument<ConvertedMediaPage>(body, [&](Value page) {
        return readPageWith<ConvertedMediaPage>(page, [&](Value items) {
            // No limit means all items, which differs from a limit of 0, which keeps none.
            if (!maxItems)
                return list<ORVXMediaModel>(items, convertedItem, guessedRecords(bytes));
            // The clamp must come before the cast: -1 turned directly into an unsigned size would
            // become the largest possible limit, where here it becomes 0.
            const std::size_t kept = static_cast<std::size_t>(std::max<qsizetype>(*maxItems, 0));
            // The estimate covers the whole answer, so it is capped at the number kept: a guess of
            // 300 with a limit of 20 becomes 20.
            return leadingOfList<ORVXMediaModel>(items, convertedItem, kept,
                                                 std::min(guessedRecords(bytes), kept));
        });
    });
}

// The unnamed second parameter carries no data; it lets a caller choose the overload by result
// type, which C++ does not do from the return type alone.
template <ORVXEmbyPageableRecord T>
std::optional<ORVXEmbyPageable<T>> readAnswer(const QByteArray& body, std::type_identity<ORVXEmbyPageable<T>>)
{
    return readDocument<ORVXEmbyPageable<T>>(body, [&body](Value page) {
        return readPageWith<ORVXEmbyPageable<T>>(page, [&body](Value items) {
            return readRecords<T>(items, static_cast<std::size_t>(body.size()));
        });
    });
}

// The template's body is visible only in this file, so other files can link only to the
// instantiations listed here. A further record type needs a line here as well as a branch in
// recordReader.
template std::optional<ORVXEmbyPageable<ORVXEmbyMediaModel>>
readAnswer(const QByteArray&, std::type_identity<ORVXEmbyPageable<ORVXEmbyMediaModel>>);
template std::optional<ORVXEmbyPageable<ORVXEmbyActorModel>>
readAnswer(const QByteArray&, std::type_identity<ORVXEmbyPageable<ORVXEmbyActorModel>>);
template std::optional<ORVXEmbyPageable<ORVXEmbyAlbumModel>>
readAnswer(const QByteArray&, std::type_identity<ORVXEmbyPageable<ORVXEmbyAlbumModel>>);
template std::optional<ORVXEmbyPageable<ORVXEmbyUserEntityModel>>
readAnswer(const QByteArray&, std::type_identity<ORVXEmbyPageable<ORVXEmbyUserEntityModel>>);
template std::optional<ORVXEmbyPageable<ORVXEmbySiteModel>>
readAnswer(const QByteArray&, std::type_identity<ORVXEmbyPageable<ORVXEmbySiteModel>>);

// For answers that are a bare array of items, with no page object around it and therefore no
// total.
std::optional<QList<ORVXEmbyMediaModel>> readAnswer(const QByteArray& body,
                                                    std::type_identity<QList<ORVXEmbyMediaModel>>)
{
    return readDocument<QList<ORVXEmbyMediaModel>>(body, [&body](Value items) {
        return readRecords<ORVXEmbyMediaModel>(items, static_cast<std::size_t>(body.size()));
    });
}

// Reads the first items of a bare array, keeping them as wire records. A limit of 0 or less gives
// an empty list, which is not the same as the empty optional of an answer that could not be read.
std::optional<QList<ORVXEmbyMediaModel>> readLeadingItems(const QByteArray& body, qsizetype maxItems)
{
    const std::size_t kept = static_cast<std::size_t>(std::max<qsizetype>(maxItems, 0));
    return readDocument<QList<ORVXEmbyMediaModel>>(body, [&](Value items) {
        // The capped estimate follows the same rule as in readConvertedAnswer: with a limit of 5,
        // the guess passed on is 5 or less, however long the body is.
        return leadingOfList<ORVXEmbyMediaModel>(
            items, recordReader<ORVXEmbyMediaModel>(), kept,
            std::min(guessedRecords(static_cast<std::size_t>(body.size())), kept));
    });
}

// Here the user data is the whole answer; inside an item the same reader handles the "UserData"
// member, so both places give the same defaults.
std::optional<ORVXEmbyUserData> readAnswer(const QByteArray& body, std::type_identity<ORVXEmbyUserData>)
{
    return readDocument<ORVXEmbyUserData>(body, readUserData);
}

// A single sign-in record as the whole answer, read by the same function that recordReader picks
// for a page of them.
std::optional<ORVXEmbySiteModel> readAnswer(const QByteArray& body, std::type_identity<ORVXEmbySiteModel>)
{
    return readDocument<ORVXEmbySiteModel>(body, readSignIn);
}

} // namespace orvane
