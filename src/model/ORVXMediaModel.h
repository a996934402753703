#pragma once

#include "model/ORVXActorModel.h"
#include "model/ORVXImageModel.h"
#include "model/ORVXMediaLayoutType.h"
#include "model/ORVXMediaUserData.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

namespace orvane {

// The server-independent media item carried by pages, cards, cache rows, the player and
// the top-shelf program. Its JSON keys are the field names; a designated initialiser is the
// full initialiser.
struct ORVXMediaModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    // The server's item type: "Movie", "Series", "Season", "Episode", "BoxSet"...
    std::optional<QString> type;
    std::optional<QString> overview;
    // Whole seconds as decimal text.
    std::optional<QString> duration;
    std::optional<QString> seriesId;
    std::optional<QString> seriesName;
    std::optional<QString> seasonId;
    std::optional<QString> seasonName;
    // The number within the parent: season or episode number.
    std::optional<qint64> indexNumber;
    // The season number of an episode; 0 for specials.
    std::optional<qint64> parentIndexNumber;
    std::optional<QString> dateCreated;
    std::optional<QString> airDate;
    std::optional<QString> productionYear;
    std::optional<QStringList> genres;
    // The item's people in server order.
    std::optional<QList<ORVXActorModel>> actors;
    std::shared_ptr<ORVXImageModel> image;
    std::optional<ORVXMediaUserData> userData;
    std::optional<ORVXMediaLayoutType> layoutType;
    // Ids in outside databases, keyed by provider name as the server gives them.
    std::optional<QMap<QString, QString>> providerIds;
    std::optional<float> communityRating = 0.0f;
    // Scores keyed by rating source ("imdb", "tmdb", "trakt", "rotten_tomatoes", "metascore").
    std::optional<QMap<QString, float>> ratings;

    std::optional<QString> getName() const { return title; }

    // Exact, case-sensitive tests of `type`; an item without type is none of them.
    bool isAlbum() const;
    bool isSeries() const;
    bool isSeason() const;
    bool isEpisode() const;
    bool isMovie() const;
    bool isMusicAlbum() const;
    bool isAudio() const;

    // The people a cast row shows: actors and guest stars, and people of no stated kind;
    // not directors, writers or producers.
    QList<ORVXActorModel> cast() const;

    // -1 when the item has no number.
    qint64 getIndexNumber() const { return indexNumber.value_or(-1); }
    // A raw value outside 0 to 4 clears the layout.
    void setLayoutType(qint64 raw) { layoutType = mediaLayoutTypeFromRaw(raw); }
};

// Reading assigns every field: an absent "communityRating" gives nothing, not 0.
void to_json(nlohmann::ordered_json& json, const ORVXMediaModel& media);
void from_json(const nlohmann::ordered_json& json, ORVXMediaModel& media);

} // namespace orvane
