#pragma once

#include "DemoItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <vector>

namespace orvane::demo {

// The generated library of one run: three folders, films, series with seasons and episodes,
// people, and the signed-in user's favourites and positions. The same seed and item count
// give the same library, ids and pictures included.
//
// Safe to use from the server's threads: lookups and queries hand out copies.
class DemoLibrary
{
public:
    struct Options
    {
        ServerKind kind = ServerKind::emby;
        quint32 seed = 1;
        // Films and series; seasons and episodes come on top.
        int items = 300;
        // The length of each clip, in ticks of 100 ns; playable items take turns.
        QList<qint64> clipTicks{600'000'000};
    };

    // What an item listing asks for, in the server's terms.
    struct Query
    {
        // A folder, series or season; empty for the whole library.
        QString parentId;
        bool recursive = true;
        QStringList includeItemTypes;
        QStringList mediaTypes;
        // "IsFavorite", "IsResumable", "IsPlayed", "IsUnplayed", "IsFolder", "IsNotFolder".
        QStringList filters;
        QStringList personIds;
        QString searchTerm;
        // "SortName", "DateCreated", "DatePlayed", "ProductionYear", "PremiereDate",
        // "CommunityRating", "IsFavoriteOrLiked", "Random"...
        QStringList sortBy;
        bool descending = false;
        int startIndex = 0;
        // Negative for no limit.
        int limit = -1;
    };

    struct Page
    {
        std::vector<DemoItem> items;
        int total = 0;
        int startIndex = 0;
    };

    explicit DemoLibrary(const Options& options);

    ServerKind kind() const { return options_.kind; }
    quint32 seed() const { return options_.seed; }
    QString serverId() const { return serverId_; }
    QString userId() const { return userId_; }
    const QList<DemoFolder>& folders() const { return folders_; }
    const QList<DemoPerson>& people() const { return people_; }
    int itemCount() const { return int(items_.size()); }

    std::optional<DemoFolder> folder(const QString& id) const;
    std::optional<DemoPerson> person(const QString& id) const;
    std::optional<DemoItem> item(const QString& id) const;
    // The playable item of an item id or a media-source id.
    std::optional<DemoItem> playable(const QString& id) const;

    Page query(const Query& query) const;
    // The newest films and series of a folder, newest first.
    std::vector<DemoItem> latest(const QString& folderId, int limit) const;
    // Items of the same kind, those sharing genres and people first; nothing for an unknown id.
    std::optional<Page> similar(const QString& id, const QStringList& includeItemTypes, int limit) const;

    // Nothing for an unknown id.
    std::optional<DemoUserData> setFavorite(const QString& id, bool favorite);
    // A playback report: the position is kept; a stop near the end marks the item played.
    std::optional<DemoItem> report(const QString& id, qint64 positionTicks, bool stopped);

private:
    void generate();
    QString idFor(const char* what, int number) const;
    QString tagFor(const char* what, int number) const;
    // With the counts that depend on the user's data; call with the lock held.
    DemoItem handOut(int index) const;
    std::vector<int> candidates(const Query& query) const;
    bool matches(const DemoItem& item, const Query& query) const;
    int compare(const DemoItem& a, const DemoItem& b, const QString& key) const;
    void sortItems(std::vector<int>& indexes, const QStringList& keys, bool descending) const;
    quint32 shuffleKey(const DemoItem& item) const;

    const Options options_;
    QString serverId_;
    QString userId_;
    QList<DemoFolder> folders_;
    QList<DemoPerson> people_;
    std::vector<DemoItem> items_;
    QHash<QString, int> byId_;
    QHash<QString, int> byMediaSource_;
    mutable std::mutex mutex_;
};

} // namespace orvane::demo
