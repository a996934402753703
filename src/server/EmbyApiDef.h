#pragma once

// The queries and the sign-in body of the server calls. Every value is text, numbers and
// flags included, because the server reads them from the query string either way. The
// defaults decide what a listing asks for: which fields, how many items, which images.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane::EmbyApiDef {

namespace fields {
// Resume and item listings.
inline constexpr auto listing = "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,"
                                "ProductionYear,Status,EndDate,Overview,CommunityRating";
// Search: the listing fields without the overview.
inline constexpr auto search = "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,"
                               "ProductionYear,Status,EndDate,CommunityRating";
// Latest items, seasons, episodes and similar items.
inline constexpr auto detail = "BasicSyncInfo,People,Genres,SortName,Overview,CanDelete,Container,"
                               "PrimaryImageAspectRatio,Prefix,DateCreated,ProductionYear,Status,EndDate,"
                               "CommunityRating";
// Recommendations, which also need the provider ids.
inline constexpr auto recommendation = "BasicSyncInfo,People,Genres,SortName,Overview,ProviderIds,"
                                       "CommunityRating,CanDelete,Container,PrimaryImageAspectRatio,Prefix,"
                                       "DateCreated,ProductionYear,Status,EndDate";
} // namespace fields

struct GetResumeParams
{
    QString recursive = QStringLiteral("true");
    QString fields = QLatin1String(fields::listing);
    QString imageTypeLimit = QStringLiteral("1");
    QString enableImageTypes = QStringLiteral("Primary,Backdrop,Thumb");
    QString mediaTypes = QStringLiteral("Video");
    QString limit = QStringLiteral("50");
};

struct GetAlbumsParams
{
    // Emby lists channels and other outside content among the libraries unless told not to.
    std::optional<QString> includeExternalContent;
};

struct GetMediasParams
{
    QString recursive = QStringLiteral("true");
    QString fields = QLatin1String(fields::listing);
    QString imageTypeLimit = QStringLiteral("1");
    QString enableImageTypes = QStringLiteral("Primary,Backdrop,Thumb");
    std::optional<QString> mediaTypes;
    QString limit = QStringLiteral("100");
    QString sortBy = QStringLiteral("SortName");
    QString sortOrder = QStringLiteral("Ascending");
    QString includeItemTypes = QStringLiteral("Series,Movie,MusicAlbum");
    QString startIndex = QStringLiteral("0");
    std::optional<QString> parentId;
    std::optional<QString> personIds;
    std::optional<QString> filters;
};

struct SearchMediaParams
{
    explicit SearchMediaParams(QString term = {})
        : searchTerm(std::move(term))
    {}

    QString sortBy = QStringLiteral("SortName");
    QString sortOrder = QStringLiteral("Ascending");
    QString fields = QLatin1String(fields::search);
    QString startIndex = QStringLiteral("0");
    QString enableImageTypes = QStringLiteral("Primary,Backdrop,Thumb");
    QString imageTypeLimit = QStringLiteral("1");
    QString recursive = QStringLiteral("true");
    QString searchTerm;
    QString groupProgramsBySeries = QStringLiteral("true");
    QString limit = QStringLiteral("50");
};

struct GetAlbumLatestMediasParams
{
    explicit GetAlbumLatestMediasParams(QString parent = {})
        : parentId(std::move(parent))
    {}

    QString parentId;
    QString limit = QStringLiteral("16");
    QString recursive = QStringLiteral("true");
    QString fields = QLatin1String(fields::detail);
};

struct GetRecommendationsParams
{
    QString sortBy = QStringLiteral("IsFavoriteOrLiked,Random");
    QString includeItemTypes = QStringLiteral("Movie,Series");
    QString limit = QStringLiteral("16");
    QString recursive = QStringLiteral("true");
    QString imageTypeLimit = QStringLiteral("0");
    QString fields = QLatin1String(fields::recommendation);
};

struct GetEpisodesParams
{
    explicit GetEpisodesParams(QString season = {})
        : seasonId(std::move(season))
    {}

    QString seasonId;
    QString fields = QLatin1String(fields::detail);
    // One page of a season: set by whoever pages through it; the whole season otherwise.
    std::optional<QString> startIndex;
    std::optional<QString> limit;
};

struct GetSeasonsParams
{
    explicit GetSeasonsParams(QString user = {})
        : userId(std::move(user))
    {}

    QString userId;
    QString fields = QLatin1String(fields::detail);
};

struct GetSimilarMediasParams
{
    explicit GetSimilarMediasParams(QString user = {})
        : userId(std::move(user))
    {}

    QString userId;
    QString limit = QStringLiteral("16");
    // The similar-items route filters by item type; it binds no media type.
    QString includeItemTypes = QStringLiteral("Movie,Series,Episode,Video");
    QString fields = QLatin1String(fields::detail);
};

struct GetMediaPlaybackParams
{
    explicit GetMediaPlaybackParams(QString user = {})
        : userId(std::move(user))
    {}

    QString userId;
    QString startTimeTicks = QStringLiteral("0");
    QString isPlayback = QStringLiteral("false");
    QString autoOpenLiveStream = QStringLiteral("false");
    std::optional<QString> maxStreamingBitrate;
};

struct LoginParams
{
    QString username;
    QString pw;
};

// Every record's wire keys, in field order: the names of its JSON members and query items.
template <typename Record>
QStringList wireKeys();
// The wire key of the record that is exactly `text` (letter case included); nothing for any
// other text.
template <typename Record>
std::optional<QString> wireKey(QStringView text);

// One member per field in field order; an optional field that holds nothing is left out.
// Reading requires every non-optional key.
void to_json(nlohmann::ordered_json& json, const GetResumeParams& value);
void from_json(const nlohmann::ordered_json& json, GetResumeParams& value);
void to_json(nlohmann::ordered_json& json, const GetAlbumsParams& value);
void from_json(const nlohmann::ordered_json& json, GetAlbumsParams& value);
void to_json(nlohmann::ordered_json& json, const GetMediasParams& value);
void from_json(const nlohmann::ordered_json& json, GetMediasParams& value);
void to_json(nlohmann::ordered_json& json, const SearchMediaParams& value);
void from_json(const nlohmann::ordered_json& json, SearchMediaParams& value);
void to_json(nlohmann::ordered_json& json, const GetAlbumLatestMediasParams& value);
void from_json(const nlohmann::ordered_json& json, GetAlbumLatestMediasParams& value);
void to_json(nlohmann::ordered_json& json, const GetRecommendationsParams& value);
void from_json(const nlohmann::ordered_json& json, GetRecommendationsParams& value);
void to_json(nlohmann::ordered_json& json, const GetEpisodesParams& value);
void from_json(const nlohmann::ordered_json& json, GetEpisodesParams& value);
void to_json(nlohmann::ordered_json& json, const GetSeasonsParams& value);
void from_json(const nlohmann::ordered_json& json, GetSeasonsParams& value);
void to_json(nlohmann::ordered_json& json, const GetSimilarMediasParams& value);
void from_json(const nlohmann::ordered_json& json, GetSimilarMediasParams& value);
void to_json(nlohmann::ordered_json& json, const GetMediaPlaybackParams& value);
void from_json(const nlohmann::ordered_json& json, GetMediaPlaybackParams& value);
void to_json(nlohmann::ordered_json& json, const LoginParams& value);
void from_json(const nlohmann::ordered_json& json, LoginParams& value);

} // namespace orvane::EmbyApiDef
