/*
 * Converts the query and sign-in records to and from JSON, and lists or looks up their wire names,
 * all from one table per record. Each table row pairs a key with a pointer to the member that
 * holds its value. The to_json and from_json functions pass a record's table to the shared write
 * and read templates, while wireKeys and wireKey reach the same table through the fieldsOf
 * overload for the type. A new field therefore takes one row and a larger array size; a new record
 * needs a table, a fieldsOf overload, its JSON pair and its two instantiations at the end.
 */
#include "server/EmbyApiDef.h"

#include "model/ModelJson.h"

#include <array>
#include <type_traits>
#include <variant>

namespace orvane::EmbyApiDef {

using namespace modeljson;

namespace {

// One wire member of a query record: a text that is always written and required when read,
// or one that may hold nothing.
template <typename Record>
struct WireField
{
    // Points at a string literal, so it needs no owner. Its exact spelling is both what is written
    // and what is looked up.
    const char* key;
    // The alternative held follows from the member's declared type: changing a member in the
    // header from QString to std::optional<QString> turns its key from required to optional
    // without touching the row.
    std::variant<QString Record::*, std::optional<QString> Record::*> member;
};

// Walks the table from first row to last. The ordered JSON type keeps insertion order, so the row
// order is the order of the members written. N is deduced from the table.
template <typename Record, std::size_t N>
void write(Json& json, const Record& value, const std::array<WireField<Record>, N>& wireFields)
{
    writeObject(json, [&](Json& object) {
        for (const WireField<Record>& field : wireFields) {
            // get_if gives a pointer to the stored member pointer, or null when the row holds the
            // optional kind. Hence the two dereferences: *required is the member pointer, and
            // value.*(*required) is the text itself.
            if (const auto* required = std::get_if<QString Record::*>(&field.member))
                object[field.key] = text(value.*(*required));
            else
                writeIfSet(object, field.key,
                           value.*std::get<std::optional<QString> Record::*>(field.member));
        }
    });
}

// Looks each member up by key, so the order of the members in the JSON does not matter, and keys
// that have no row are not looked at.
template <typename Record, std::size_t N>
void read(const Json& json, Record& value, const std::array<WireField<Record>, N>& wireFields)
{
    expectObject(json, "query");
    // Filled in place of `value`, so that an exception halfway through leaves the caller's record
    // as it was. This line needs every record to be default-constructible, which is why the
    // records' explicit constructors give their argument a default.
    Record record;
    for (const WireField<Record>& field : wireFields) {
        if (const auto* required = std::get_if<QString Record::*>(&field.member))
            record.*(*required) = requiredMember(json, field.key, readText);
        else
            record.*std::get<std::optional<QString> Record::*>(field.member) =
                optionalMember(json, field.key, readText);
    }
    // Replaces the whole record, so an optional field set earlier in `value` does not survive when
    // its key is absent.
    value = record;
}

// The array size must equal the number of rows. Too small does not compile; too large leaves
// trailing entries with a null key and a null member pointer, which write and read would then use.
const std::array<WireField<GetResumeParams>, 6> kGetResumeParamsFields{{
    {"Recursive", &GetResumeParams::recursive},
    {"Fields", &GetResumeParams::fields},
    {"ImageTypeLimit", &GetResumeParams::imageTypeLimit},
    {"EnableImageTypes", &GetResumeParams::enableImageTypes},
    {"MediaTypes", &GetResumeParams::mediaTypes},
    {"Limit", &GetResumeParams::limit},
}};

// The only row is optional, so a default record contributes no member at all and the server
// applies its own rule.
const std::array<WireField<GetAlbumsParams>, 1> kGetAlbumsParamsFields{{
    {"IncludeExternalContent", &GetAlbumsParams::includeExternalContent},
}};

// Four of the thirteen rows are optional: MediaTypes, ParentId, PersonIds and Filters. A default
// record therefore writes nine members.
const std::array<WireField<GetMediasParams>, 13> kGetMediasParamsFields{{
    {"Recursive", &GetMediasParams::recursive},
    {"Fields", &GetMediasParams::fields},
    {"ImageTypeLimit", &GetMediasParams::imageTypeLimit},
    {"EnableImageTypes", &GetMediasParams::enableImageTypes},
    {"MediaTypes", &GetMediasParams::mediaTypes},
    {"Limit", &GetMediasParams::limit},
    {"SortBy", &GetMediasParams::sortBy},
    {"SortOrder", &GetMediasParams::sortOrder},
    {"IncludeItemTypes", &GetMediasParams::includeItemTypes},
    {"StartIndex", &GetMediasParams::startIndex},
    {"ParentId", &GetMediasParams::parentId},
    {"PersonIds", &GetMediasParams::personIds},
    {"Filters", &GetMediasParams::filters},
}};

// All ten rows are required kinds, so SearchTerm is written even when the record was built without
// a term and holds the empty text.
const std::array<WireField<SearchMediaParams>, 10> kSearchMediaParamsFields{{
    {"SortBy", &SearchMediaParams::sortBy},
    {"SortOrder", &SearchMediaParams::sortOrder},
    {"Fields", &SearchMediaParams::fields},
    {"StartIndex", &SearchMediaParams::startIndex},
    {"EnableImageTypes", &SearchMediaParams::enableImageTypes},
    {"ImageTypeLimit", &SearchMediaParams::imageTypeLimit},
    {"Recursive", &SearchMediaParams::recursive},
    {"SearchTerm", &SearchMediaParams::searchTerm},
    {"GroupProgramsBySeries", &SearchMediaParams::groupProgramsBySeries},
    {"Limit", &SearchMediaParams::limit},
}};

// ParentId is a plain text: a record made without a parent still writes the key, with an empty
// value.
const std::array<WireField<GetAlbumLatestMediasParams>, 4> kGetAlbumLatestMediasParamsFields{{
    {"ParentId", &GetAlbumLatestMediasParams::parentId},
    {"Limit", &GetAlbumLatestMediasParams::limit},
    {"Recursive", &GetAlbumLatestMediasParams::recursive},
    {"Fields", &GetAlbumLatestMediasParams::fields},
}};

// Only an optional that holds nothing is dropped, so the default ImageTypeLimit of "0" is still
// written.
const std::array<WireField<GetRecommendationsParams>, 6> kGetRecommendationsParamsFields{{
    {"SortBy", &GetRecommendationsParams::sortBy},
    {"IncludeItemTypes", &GetRecommendationsParams::includeItemTypes},
    {"Limit", &GetRecommendationsParams::limit},
    {"Recursive", &GetRecommendationsParams::recursive},
    {"ImageTypeLimit", &GetRecommendationsParams::imageTypeLimit},
    {"Fields", &GetRecommendationsParams::fields},
}};

// StartIndex and Limit are optional here, unlike in GetMediasParams, where both always travel with
// a default.
const std::array<WireField<GetEpisodesParams>, 4> kGetEpisodesParamsFields{{
    {"SeasonId", &GetEpisodesParams::seasonId},
    {"Fields", &GetEpisodesParams::fields},
    {"StartIndex", &GetEpisodesParams::startIndex},
    {"Limit", &GetEpisodesParams::limit},
}};

const std::array<WireField<GetSeasonsParams>, 2> kGetSeasonsParamsFields{{
    {"UserId", &GetSeasonsParams::userId},
    {"Fields", &GetSeasonsParams::fields},
}};

const std::array<WireField<GetSimilarMediasParams>, 4> kGetSimilarMediasParamsFields{{
    {"UserId", &GetSimilarMediasParams::userId},
    {"Limit", &GetSimilarMediasParams::limit},
    {"IncludeItemTypes", &GetSimilarMediasParams::includeItemTypes},
    {"Fields", &GetSimilarMediasParams::fields},
}};

// Only MaxStreamingBitrate may be left out. The start position and both flags always travel, by
// default as the texts "0", "false" and "false".
const std::array<WireField<GetMediaPlaybackParams>, 5> kGetMediaPlaybackParamsFields{{
    {"UserId", &GetMediaPlaybackParams::userId},
    {"StartTimeTicks", &GetMediaPlaybackParams::startTimeTicks},
    {"IsPlayback", &GetMediaPlaybackParams::isPlayback},
    {"AutoOpenLiveStream", &GetMediaPlaybackParams::autoOpenLiveStream},
    {"MaxStreamingBitrate", &GetMediaPlaybackParams::maxStreamingBitrate},
}};

// Neither member is optional, so an empty password is still written under "Pw", and reading an
// object without that key is refused.
const std::array<WireField<LoginParams>, 2> kLoginParamsFields{{
    {"Username", &LoginParams::username},
    {"Pw", &LoginParams::pw},
}};

// Each record's table, found by its type.
const auto& fieldsOf(std::type_identity<GetResumeParams>)
{
    // The unnamed argument carries only the type. Overload resolution picks the table from it
    // without building a record, and a type with no overload fails to compile in wireKeys and
    // wireKey.
    return kGetResumeParamsFields;
}

// Returning `const auto&` avoids a copy and keeps the array's own size in the type; the sizes
// differ, so the overloads have no common return type.
const auto& fieldsOf(std::type_identity<GetAlbumsParams>)
{
    return kGetAlbumsParamsFields;
}

const auto& fieldsOf(std::type_identity<GetMediasParams>)
{
    return kGetMediasParamsFields;
}

const auto& fieldsOf(std::type_identity<SearchMediaParams>)
{
    return kSearchMediaParamsFields;
}

const auto& fieldsOf(std::type_identity<GetAlbumLatestMediasParams>)
{
    return kGetAlbumLatestMediasParamsFields;
}

const auto& fieldsOf(std::type_identity<GetRecommendationsParams>)
{
    return kGetRecommendationsParamsFields;
}

const auto& fieldsOf(std::type_identity<GetEpisodesParams>)
{
    return kGetEpisodesParamsFields;
}

const auto& fieldsOf(std::type_identity<GetSeasonsParams>)
{
    return kGetSeasonsParamsFields;
}

const auto& fieldsOf(std::type_identity<GetSimilarMediasParams>)
{
    return kGetSimilarMediasParamsFields;
}

const auto& fieldsOf(std::type_identity<GetMediaPlaybackParams>)
{
    return kGetMediaPlaybackParamsFields;
}

const auto& fieldsOf(std::type_identity<LoginParams>)
{
    return kLoginParamsFields;
}

} // namespace

// The JSON library finds this function and its siblings by argument-dependent lookup, so they must
// stay in the namespace of the records, outside the unnamed one.
void to_json(nlohmann::ordered_json& json, const GetResumeParams& value)
{
    write(json, value, kGetResumeParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetResumeParams& value)
{
    read(json, value, kGetResumeParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetAlbumsParams& value)
{
    write(json, value, kGetAlbumsParamsFields);
}

// An object without the single key is accepted and leaves includeExternalContent holding nothing.
void from_json(const nlohmann::ordered_json& json, GetAlbumsParams& value)
{
    read(json, value, kGetAlbumsParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetMediasParams& value)
{
    write(json, value, kGetMediasParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetMediasParams& value)
{
    read(json, value, kGetMediasParamsFields);
}

void to_json(nlohmann::ordered_json& json, const SearchMediaParams& value)
{
    write(json, value, kSearchMediaParamsFields);
}

void from_json(const nlohmann::ordered_json& json, SearchMediaParams& value)
{
    read(json, value, kSearchMediaParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetAlbumLatestMediasParams& value)
{
    write(json, value, kGetAlbumLatestMediasParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetAlbumLatestMediasParams& value)
{
    read(json, value, kGetAlbumLatestMediasParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetRecommendationsParams& value)
{
    write(json, value, kGetRecommendationsParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetRecommendationsParams& value)
{
    read(json, value, kGetRecommendationsParamsFields);
}

// For example, GetEpisodesParams("12") writes SeasonId "12" and Fields only; with startIndex "0"
// and limit "20" set, it writes four members.
void to_json(nlohmann::ordered_json& json, const GetEpisodesParams& value)
{
    write(json, value, kGetEpisodesParamsFields);
}

// Missing StartIndex and Limit read back as nothing, so a request for the whole season remains one
// after a round trip.
void from_json(const nlohmann::ordered_json& json, GetEpisodesParams& value)
{
    read(json, value, kGetEpisodesParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetSeasonsParams& value)
{
    write(json, value, kGetSeasonsParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetSeasonsParams& value)
{
    read(json, value, kGetSeasonsParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetSimilarMediasParams& value)
{
    write(json, value, kGetSimilarMediasParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetSimilarMediasParams& value)
{
    read(json, value, kGetSimilarMediasParamsFields);
}

void to_json(nlohmann::ordered_json& json, const GetMediaPlaybackParams& value)
{
    write(json, value, kGetMediaPlaybackParamsFields);
}

void from_json(const nlohmann::ordered_json& json, GetMediaPlaybackParams& value)
{
    read(json, value, kGetMediaPlaybackParamsFields);
}

void to_json(nlohmann::ordered_json& json, const LoginParams& value)
{
    write(json, value, kLoginParamsFields);
}

void from_json(const nlohmann::ordered_json& json, LoginParams& value)
{
    read(json, value, kLoginParamsFields);
}

// Lists every row, including optional keys that to_json would leave out for a particular record.
// The order is the one to_json writes in.
template <typename Record>
QStringList wireKeys()
{
    QStringList keys;
    for (const auto& field : fieldsOf(std::type_identity<Record>()))
        keys.append(QLatin1String(field.key));
    return keys;
}

// Scans the table in order, which is cheap with thirteen rows at most. The answer is built from
// the table's key: for LoginParams, "Pw" gives "Pw", while "pw" and "Pwd" give nothing.
template <typename Record>
std::optional<QString> wireKey(QStringView text)
{
    for (const auto& field : fieldsOf(std::type_identity<Record>())) {
        if (text == QLatin1String(field.key))
            return QLatin1String(field.key);
    }
    return std::nullopt;
}

// The template bodies are visible only in this source file, so other files can link only against
// the instantiations listed here. A record without its pair compiles elsewhere but fails at link
// time.
template QStringList wireKeys<GetResumeParams>();
template std::optional<QString> wireKey<GetResumeParams>(QStringView);
template QStringList wireKeys<GetAlbumsParams>();
template std::optional<QString> wireKey<GetAlbumsParams>(QStringView);
template QStringList wireKeys<GetMediasParams>();
template std::optional<QString> wireKey<GetMediasParams>(QStringView);
template QStringList wireKeys<SearchMediaParams>();
template std::optional<QString> wireKey<SearchMediaParams>(QStringView);
template QStringList wireKeys<GetAlbumLatestMediasParams>();
template std::optional<QString> wireKey<GetAlbumLatestMediasParams>(QStringView);
template QStringList wireKeys<GetRecommendationsParams>();
template std::optional<QString> wireKey<GetRecommendationsParams>(QStringView);
template QStringList wireKeys<GetEpisodesParams>();
template std::optional<QString> wireKey<GetEpisodesParams>(QStringView);
template QStringList wireKeys<GetSeasonsParams>();
template std::optional<QString> wireKey<GetSeasonsParams>(QStringView);
template QStringList wireKeys<GetSimilarMediasParams>();
template std::optional<QString> wireKey<GetSimilarMediasParams>(QStringView);
template QStringList wireKeys<GetMediaPlaybackParams>();
template std::optional<QString> wireKey<GetMediaPlaybackParams>(QStringView);
template QStringList wireKeys<LoginParams>();
template std::optional<QString> wireKey<LoginParams>(QStringView);

} // namespace orvane::EmbyApiDef
