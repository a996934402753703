#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace orvane::demo {

// The two server kinds the demo server can pretend to be.
enum class ServerKind
{
    emby,
    jellyfin,
};

enum class ItemKind
{
    movie,
    series,
    season,
    episode,
};

// One of the three libraries.
struct DemoFolder
{
    QString id;
    QString name;
    QString collectionType;
    int number = 0;
};

struct DemoPerson
{
    QString id;
    QString name;
    // Empty for the few people without a picture.
    QString imageTag;
    int number = 0;
};

// A person's part in one item.
struct DemoCredit
{
    int person = 0; // index into the library's people
    QString type;   // "Actor", "Director"
    QString role;
};

// What the signed-in user did with an item; changed by favourites and playback reports.
struct DemoUserData
{
    qint64 positionTicks = 0;
    int playCount = 0;
    bool favorite = false;
    bool played = false;
    QDateTime lastPlayed;
};

struct DemoItem
{
    // 1-based and unique over the whole library; drawn on the item's pictures.
    int number = 0;
    ItemKind kind = ItemKind::movie;
    QString id;
    QString name;
    QString sortName;
    QString overview;
    int year = 0;
    // Only for series that ended.
    int endYear = 0;
    double rating = 0;
    QString officialRating;
    QStringList genres;
    QList<DemoCredit> credits;
    QDateTime created;
    // Index into the folders; the series' folder for seasons and episodes.
    int folder = 0;
    // The folder of a film or series, the series of a season, the season of an episode.
    QString parentId;
    // Seasons and episodes: their series and (episodes) season.
    QString seriesId;
    QString seriesName;
    QString seriesImageTag;
    QString seasonId;
    QString seasonName;
    // Indexes into the items: the season of an episode, the series of a season or episode.
    int season = -1;
    int series = -1;
    // The season or episode number, and an episode's season number.
    int indexNumber = 0;
    int seasonNumber = 0;
    // Seasons of a series, episodes of a season.
    std::vector<int> children;
    // Playable items only.
    int clip = -1;
    QString mediaSourceId;
    qint64 runTimeTicks = 0;
    // Stands for every picture of the item: pictures never change within one library.
    QString imageTag;
    DemoUserData userData;
    // Series and seasons: the episodes not played yet, counted when the item is handed out.
    int unplayedCount = 0;

    bool isFolder() const { return kind == ItemKind::series || kind == ItemKind::season; }
    bool isPlayable() const { return kind == ItemKind::movie || kind == ItemKind::episode; }
};

// The server's name of an item kind ("Movie", "Series", "Season", "Episode").
QString typeName(ItemKind kind);

} // namespace orvane::demo
