/*
 * Generates a pretend media library from a seed and answers look-ups, filtered pages and playback
 * reports on it. The constructor runs generate(), which fills the folders, the people and one
 * vector of items, where series, seasons and episodes refer to each other by index; two maps lead
 * from item and media source ids to those indexes. A query narrows a list of indexes through
 * candidates(), matches() and sortItems(), then cuts out a page. Items leave as copies made by
 * handOut(). User data changes after construction, so the public methods that touch items lock
 * mutex_, and the helpers they call rely on that lock.
 */
#include "DemoLibrary.h"

#include "DemoNames.h"

#include <QCryptographicHash>

#include <algorithm>
#include <random>

namespace orvane::demo {

namespace {

// Must stay at 6 or more: credits() draws up to five actors and a director, all different, and
// would loop forever with fewer people.
constexpr int peopleCount = 80;

// The time the newest item was added; everything else is older.
QDateTime newest()
{
    // A fixed time instead of the clock, so that one seed gives the same dates on every run.
    return QDateTime(QDate(2024, 6, 1), QTime(20, 0), Qt::UTC);
}

QString hexDigest(const QString& text)
{
    // An MD5 digest has 16 bytes, which gives the 32 hexadecimal digits a Jellyfin id needs, and
    // equal text gives an equal id.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString sortNameOf(const QString& name)
{
    // Lowered first, so that "The" is found in any case and compare() can use a plain
    // case-sensitive comparison: "The Long Road" becomes "long road".
    QString sortName = name.toLower();
    if (sortName.startsWith(QLatin1String("the ")))
        sortName = sortName.mid(4);
    return sortName;
}

bool containsText(const QStringList& list, const QString& text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

// Gives a playable item a few of the things a user does: favourites, positions, plays.
void addUserData(DemoItem& item, DemoNames& names)
{
    // Drawn before the check below, so a series can be a favourite too, though it gets no position
    // or plays of its own.
    item.userData.favorite = names.below(9) == 0;
    if (!item.isPlayable())
        return;
    // Out of twelve rolls, 0 leaves the item part-way, 1 and 2 mark it played, and 3 to 11 leave
    // it untouched.
    const int roll = names.below(12);
    const QDateTime played = newest().addSecs(-qint64(names.below(30 * 24 * 3600)));
    if (roll == 0) {
        // Between 10 and 79 percent of the length, so runTimeTicks must be set before this call.
        // Multiplying before dividing keeps the integer result exact: 1000 ticks at 45 percent
        // give 450.
        item.userData.positionTicks = item.runTimeTicks * (10 + names.below(70)) / 100;
        item.userData.lastPlayed = played;
    } else if (roll < 3) {
        item.userData.played = true;
        item.userData.playCount = 1 + names.below(3);
        item.userData.lastPlayed = played;
    }
}

} // namespace

QString typeName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::movie:
        return QStringLiteral("Movie");
    case ItemKind::series:
        return QStringLiteral("Series");
    case ItemKind::season:
        return QStringLiteral("Season");
    case ItemKind::episode:
        return QStringLiteral("Episode");
    }
    return QString();
}

DemoLibrary::DemoLibrary(const Options& options)
    : options_(options)
{
    // Both ids and generate() read options_, which the initialiser list has already set.
    serverId_ = hexDigest(QStringLiteral("%1/server").arg(options_.seed));
    userId_ = hexDigest(QStringLiteral("%1/user").arg(options_.seed));
    generate();
}

QString DemoLibrary::idFor(const char* what, int number) const
{
    // Emby numbers its items; Jellyfin's ids are 32 hexadecimal digits.
    if (options_.kind == ServerKind::emby) {
        // Folders get 11 to 13, items count from 1001 and people from 50001, so the ranges stay
        // apart up to item number 49000.
        const int base = qstrcmp(what, "folder") == 0 ? 10 : qstrcmp(what, "person") == 0 ? 50000 : 1000;
        return QString::number(base + number);
    }
    return hexDigest(QStringLiteral("%1/%2/%3").arg(options_.seed).arg(QLatin1String(what)).arg(number));
}

QString DemoLibrary::tagFor(const char* what, int number) const
{
    // The "tag" part keeps an image tag different from the Jellyfin id made of the same word and
    // number.
    return hexDigest(QStringLiteral("%1/tag/%2/%3").arg(options_.seed).arg(QLatin1String(what)).arg(number));
}

void DemoLibrary::generate()
{
    // Everything random comes from this one generator in a fixed order. Adding, removing or moving
    // a single draw changes all that is generated after it, even with the same seed.
    std::mt19937 random(options_.seed);
    DemoNames names(random);

    const char* folderNames[] = {"Films", "Series", "Mixed"};
    const char* collectionTypes[] = {"movies", "tvshows", "mixed"};
    for (int n = 1; n <= 3; ++n) {
        // The number counts from 1 while the position in folders_ counts from 0; candidates()
        // subtracts 1 to get from one to the other.
        folders_.append({idFor("folder", n), QLatin1String(folderNames[n - 1]),
                         QLatin1String(collectionTypes[n - 1]), n});
    }
    for (int n = 1; n <= peopleCount; ++n) {
        // About one person in six has no picture, which shows as an empty tag.
        const QString tag = names.below(6) == 0 ? QString() : tagFor("person", n);
        people_.append({idFor("person", n), names.personName(), tag, n});
    }

    // Draws two to five actors and one director. Credits hold positions in people_, not ids, so
    // people_ must be filled first and keep its order.
    const auto credits = [&] {
        QList<DemoCredit> list;
        QList<int> chosen;
        const int actors = 2 + names.below(4);
        // Repeats are dropped and drawn again, so nobody is credited twice; the one extra person
        // becomes the director.
        while (chosen.size() < actors + 1) {
            const int person = names.below(peopleCount);
            if (!chosen.contains(person))
                chosen.append(person);
        }
        for (int i = 0; i < actors; ++i)
            list.append({chosen.at(i), QStringLiteral("Actor"), names.role()});
        list.append({chosen.last(), QStringLiteral("Director"), QString()});
        return list;
    };
    const auto clipOf = [&](DemoItem& item) {
        // Clips are dealt out in turn: with three clips, item 7 gets clip 1. clipTicks must not be
        // empty, as its size is the divisor.
        item.clip = item.number % int(options_.clipTicks.size());
        item.runTimeTicks = options_.clipTicks.at(item.clip);
        // Emby names its media sources apart from the item; Jellyfin uses the item's id.
        item.mediaSourceId =
            options_.kind == ServerKind::emby ? QStringLiteral("mediasource_") + item.id : item.id;
    };

    // A season or an episode takes its series' folder and names it.
    const auto belongTo = [this](DemoItem& child, int seriesIndex) {
        // The series must already be stored in items_ with its folder, name and tag, since they
        // are copied from there.
        const DemoItem& series = items_.at(size_t(seriesIndex));
        child.folder = series.folder;
        child.series = seriesIndex;
        child.seriesId = series.id;
        child.seriesName = series.name;
        child.seriesImageTag = series.imageTag;
    };

    int number = 0;
    // Films, series, seasons and episodes share one count. Each is stored before the next is
    // started, so an item's number is its index plus 1.
    const auto start = [&](ItemKind kind) {
        DemoItem item;
        item.number = ++number;
        item.kind = kind;
        item.id = idFor("item", item.number);
        item.imageTag = tagFor("item", item.number);
        return item;
    };

    // The items option counts films and series only; seasons and episodes come on top.
    for (int i = 0; i < options_.items; ++i) {
        const bool isSeries = names.below(4) == 0;
        DemoItem top = start(isSeries ? ItemKind::series : ItemKind::movie);
        top.name = isSeries ? names.seriesTitle() : names.filmTitle();
        top.sortName = sortNameOf(top.name);
        top.overview = names.overview();
        top.year = 1960 + names.below(64);
        // From 4.0 to 9.5, in steps of a tenth.
        top.rating = (40 + names.below(56)) / 10.0;
        top.officialRating = names.officialRating();
        top.genres = names.genres();
        top.credits = credits();
        // Each film or series is five hours newer than the one before: of 100, the first lies 500
        // hours before newest() and the last 5 hours.
        top.created = newest().addSecs(-qint64(options_.items - i) * 5 * 3600);
        // Seven in ten go to the folder of their own kind, 0 for films and 1 for series; the
        // others go to the mixed folder, 2.
        top.folder = names.below(10) < 7 ? (isSeries ? 1 : 0) : 2;
        top.parentId = folders_.at(top.folder).id;
        if (!isSeries) {
            clipOf(top);
            addUserData(top, names);
            // The current size is the index the item is about to get. The id has to be read here,
            // before the item is moved away.
            byId_.insert(top.id, int(items_.size()));
            items_.push_back(std::move(top));
            continue;
        }

        addUserData(top, names);
        const int seasons = 1 + names.below(3);
        if (names.below(2) == 0)
            top.endYear = top.year + seasons;
        // Kept as an index because a reference into items_ could dangle once push_back() makes the
        // vector grow.
        const int seriesIndex = int(items_.size());
        byId_.insert(top.id, seriesIndex);
        // Copied, not moved, because the seasons below still read from top.
        items_.push_back(top);
        for (int s = 1; s <= seasons; ++s) {
            DemoItem season = start(ItemKind::season);
            season.name = QStringLiteral("Season %1").arg(s);
            season.sortName = season.name.toLower();
            season.indexNumber = s;
            season.year = top.year + s - 1;
            // Seasons and episodes add a minute per number: episode 3 of season 1 comes 240
            // seconds after its series. The largest offset, 11 minutes, stays well inside the five
            // hours to the next film or series.
            season.created = top.created.addSecs(s * 60);
            belongTo(season, seriesIndex);
            season.parentId = top.id;
            // Seasons take over the genres but no credits, and episodes get neither, which is why
            // similar() compares by the series.
            season.genres = top.genres;
            const int seasonIndex = int(items_.size());
            // Goes to the stored series, as top is only a copy by now and a child added to it
            // would be lost.
            items_[size_t(seriesIndex)].children.push_back(seasonIndex);
            byId_.insert(season.id, seasonIndex);
            items_.push_back(season);

            const int episodes = 4 + names.below(5);
            for (int e = 1; e <= episodes; ++e) {
                DemoItem episode = start(ItemKind::episode);
                episode.name = names.episodeTitle();
                // Padded with zeros so that comparing text gives the order of the numbers: season
                // 1, episode 3 becomes "001 - 0003".
                episode.sortName =
                    QStringLiteral("%1 - %2").arg(s, 3, 10, QLatin1Char('0')).arg(e, 4, 10, QLatin1Char('0'));
                episode.overview = names.overview();
                episode.indexNumber = e;
                episode.seasonNumber = s;
                episode.year = season.year;
                episode.rating = (50 + names.below(46)) / 10.0;
                episode.created = season.created.addSecs(e * 60);
                belongTo(episode, seriesIndex);
                episode.season = seasonIndex;
                episode.parentId = season.id;
                episode.seasonId = season.id;
                episode.seasonName = season.name;
                // Has to come before addUserData(), which works out the position from the length.
                clipOf(episode);
                addUserData(episode, names);
                const int episodeIndex = int(items_.size());
                items_[size_t(seasonIndex)].children.push_back(episodeIndex);
                byId_.insert(episode.id, episodeIndex);
                items_.push_back(std::move(episode));
            }
        }
    }
    // For Jellyfin these keys equal the item ids; for Emby they carry the "mediasource_" prefix,
    // so both maps are needed.
    for (int index = 0; index < int(items_.size()); ++index) {
        if (items_[size_t(index)].isPlayable())
            byMediaSource_.insert(items_[size_t(index)].mediaSourceId, index);
    }
}

// Returns a copy the caller can keep after the lock is gone. Call it with mutex_ held, since it
// reads user data that setFavorite() and report() change.
DemoItem DemoLibrary::handOut(int index) const
{
    DemoItem item = items_.at(size_t(index));
    if (item.isFolder()) {
        // Counted afresh for each copy, so the number follows report() without a stored total to
        // keep in step.
        const auto countUnplayed = [this](const DemoItem& season) {
            return int(std::count_if(season.children.begin(), season.children.end(), [this](int episode) {
                return !items_.at(size_t(episode)).userData.played;
            }));
        };
        if (item.kind == ItemKind::season) {
            item.unplayedCount = countUnplayed(item);
        } else {
            // A series has seasons as children, not episodes, so its count is the sum over them.
            for (int season : item.children)
                item.unplayedCount += countUnplayed(items_.at(size_t(season)));
        }
    }
    return item;
}

std::optional<DemoFolder> DemoLibrary::folder(const QString& id) const
{
    // Takes no lock: folders_ is filled during construction and not changed here afterwards, and
    // candidates() calls this while mutex_ is already held.
    for (const DemoFolder& folder : folders_) {
        if (folder.id == id)
            return folder;
    }
    return std::nullopt;
}

std::optional<DemoPerson> DemoLibrary::person(const QString& id) const
{
    for (const DemoPerson& person : people_) {
        if (person.id == id)
            return person;
    }
    return std::nullopt;
}

std::optional<DemoItem> DemoLibrary::item(const QString& id) const
{
    std::lock_guard lock(mutex_);
    const auto found = byId_.constFind(id);
    if (found == byId_.cend())
        return std::nullopt;
    return handOut(*found);
}

std::optional<DemoItem> DemoLibrary::playable(const QString& id) const
{
    std::lock_guard lock(mutex_);
    // Accepts either id: on Emby, "mediasource_1001" and "1001" lead to the same item. Series and
    // seasons are refused, as they have nothing to play.
    auto found = byMediaSource_.constFind(id);
    if (found == byMediaSource_.cend()) {
        found = byId_.constFind(id);
        if (found == byId_.cend() || !items_.at(size_t(*found)).isPlayable())
            return std::nullopt;
    }
    return handOut(*found);
}

// Picks the items below the parent, before any filter. The caller holds mutex_.
std::vector<int> DemoLibrary::candidates(const Query& query) const
{
    std::vector<int> found;
    const auto topLevel = [](const DemoItem& item) {
        return item.kind == ItemKind::movie || item.kind == ItemKind::series;
    };
    // Without a parent the whole library is searched, seasons and episodes included, whatever
    // recursive says.
    if (query.parentId.isEmpty()) {
        for (int index = 0; index < int(items_.size()); ++index)
            found.push_back(index);
        return found;
    }
    // Seasons and episodes carry their series' folder, so a recursive search finds them by the
    // same test; otherwise only films and series pass.
    if (const std::optional<DemoFolder> parent = folder(query.parentId)) {
        const int folderIndex = parent->number - 1;
        for (int index = 0; index < int(items_.size()); ++index) {
            const DemoItem& item = items_.at(size_t(index));
            if (item.folder == folderIndex && (query.recursive || topLevel(item)))
                found.push_back(index);
        }
        return found;
    }
    const auto parent = byId_.constFind(query.parentId);
    if (parent == byId_.cend())
        return found;
    // Two levels reach the bottom, as a series holds seasons and those hold episodes. A film has
    // no children and gives an empty list.
    for (int child : items_.at(size_t(*parent)).children) {
        found.push_back(child);
        if (query.recursive) {
            for (int grandchild : items_.at(size_t(child)).children)
                found.push_back(grandchild);
        }
    }
    return found;
}

bool DemoLibrary::matches(const DemoItem& item, const Query& query) const
{
    // One matching type is enough, while the filters further down must all hold.
    if (!query.includeItemTypes.isEmpty() && !containsText(query.includeItemTypes, typeName(item.kind)))
        return false;
    // Only "Video" can match, so a request for other media types alone finds nothing.
    if (!query.mediaTypes.isEmpty() &&
        !(containsText(query.mediaTypes, QStringLiteral("Video")) && item.isPlayable()))
        return false;
    const DemoUserData& data = item.userData;
    // Resumable is a place kept, whether or not the item was watched before: a stop near the
    // end sets the place back to 0, while a watched item started again and left part-way
    // keeps its mark and belongs in the resume list (History) like any other.
    for (const QString& filter : query.filters) {
        // An unknown filter lets the item through instead of emptying the answer.
        const bool keep =
            filter.compare(QLatin1String("IsFavorite"), Qt::CaseInsensitive) == 0    ? data.favorite
            : filter.compare(QLatin1String("IsResumable"), Qt::CaseInsensitive) == 0 ? data.positionTicks > 0
            : filter.compare(QLatin1String("IsPlayed"), Qt::CaseInsensitive) == 0    ? data.played
            : filter.compare(QLatin1String("IsUnplayed"), Qt::CaseInsensitive) == 0  ? !data.played
            : filter.compare(QLatin1String("IsFolder"), Qt::CaseInsensitive) == 0    ? item.isFolder()
            : filter.compare(QLatin1String("IsNotFolder"), Qt::CaseInsensitive) == 0 ? !item.isFolder()
                                                                                     : true;
        if (!keep)
            return false;
    }
    // One of the people asked for is enough. Seasons and episodes have no credits of their own, so
    // they drop out here.
    if (!query.personIds.isEmpty()) {
        const bool credited =
            std::any_of(item.credits.begin(), item.credits.end(), [&](const DemoCredit& credit) {
                return query.personIds.contains(people_.at(credit.person).id);
            });
        if (!credited)
            return false;
    }
    if (!query.searchTerm.isEmpty() && !item.name.contains(query.searchTerm, Qt::CaseInsensitive))
        return false;
    return true;
}

// The multiplier is odd, so different item numbers keep different keys after the 32-bit wrap and
// two items never tie. The seed changes the order.
quint32 DemoLibrary::shuffleKey(const DemoItem& item) const
{
    // "Random" that is the same on every run, so that screens can be compared.
    return quint32(item.number) * 2654435761u ^ options_.seed * 40503u;
}

// Negative puts a first, positive puts b first, and 0 hands the decision to the next key.
int DemoLibrary::compare(const DemoItem& a, const DemoItem& b, const QString& key) const
{
    const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    if (key.compare(QLatin1String("SortName"), Qt::CaseInsensitive) == 0)
        return a.sortName.compare(b.sortName);
    if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return a.name.compare(b.name, Qt::CaseInsensitive);
    if (key.compare(QLatin1String("DateCreated"), Qt::CaseInsensitive) == 0)
        return order(a.created, b.created);
    if (key.compare(QLatin1String("DatePlayed"), Qt::CaseInsensitive) == 0)
        return order(a.userData.lastPlayed, b.userData.lastPlayed);
    // Items have a year but no premiere date, so both keys sort by the year.
    if (key.compare(QLatin1String("ProductionYear"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("PremiereDate"), Qt::CaseInsensitive) == 0)
        return order(a.year, b.year);
    if (key.compare(QLatin1String("CommunityRating"), Qt::CaseInsensitive) == 0)
        return order(a.rating, b.rating);
    // The sides are swapped so that favourites come first in ascending order: with only a marked,
    // false against true gives -1.
    if (key.compare(QLatin1String("IsFavoriteOrLiked"), Qt::CaseInsensitive) == 0)
        return order(b.userData.favorite, a.userData.favorite);
    if (key.compare(QLatin1String("Random"), Qt::CaseInsensitive) == 0)
        return order(shuffleKey(a), shuffleKey(b));
    // An unknown key counts as a tie and so has no effect.
    return 0;
}

void DemoLibrary::sortItems(std::vector<int>& indexes, const QStringList& keys, bool descending) const
{
    // Descending turns round the keys but not the final tie-break by number. As numbers are
    // unique, the order is fully settled and pages of one query fit together.
    std::stable_sort(indexes.begin(), indexes.end(), [&](int left, int right) {
        const DemoItem& a = items_.at(size_t(left));
        const DemoItem& b = items_.at(size_t(right));
        for (const QString& key : keys) {
            if (const int order = compare(a, b, key))
                return descending ? order > 0 : order < 0;
        }
        return a.number < b.number;
    });
}

DemoLibrary::Page DemoLibrary::query(const Query& query) const
{
    // Held until the page is filled, so that filtering, sorting and the copies all see the same
    // user data.
    std::lock_guard lock(mutex_);
    std::vector<int> found = candidates(query);
    std::erase_if(found, [&](int index) { return !matches(items_.at(size_t(index)), query); });
    sortItems(found, query.sortBy, query.descending);

    Page page;
    // Counts all matches, not just those on the page, so a client can tell how much is left.
    page.total = int(found.size());
    page.startIndex = std::clamp(query.startIndex, 0, page.total);
    // A negative limit means no limit, and 0 gives an empty page that still has its total. With 25
    // matches, start 20 and limit 10, the end is 25 and five items come back.
    const int end = query.limit < 0 ? page.total : std::min(page.total, page.startIndex + query.limit);
    for (int position = page.startIndex; position < end; ++position)
        page.items.push_back(handOut(found.at(size_t(position))));
    return page;
}

std::vector<DemoItem> DemoLibrary::latest(const QString& folderId, int limit) const
{
    Query query;
    query.parentId = folderId;
    // Below a folder this leaves films and series only, so new episodes don't crowd the list.
    query.recursive = false;
    query.sortBy = {QStringLiteral("DateCreated")};
    query.descending = true;
    query.limit = limit;
    // The class name is needed because the local variable hides the method. query() takes the
    // lock, so this method doesn't.
    return DemoLibrary::query(query).items;
}

std::optional<DemoLibrary::Page> DemoLibrary::similar(const QString& id, const QStringList& includeItemTypes,
                                                      int limit) const
{
    std::lock_guard lock(mutex_);
    const auto found = byId_.constFind(id);
    if (found == byId_.cend())
        return std::nullopt;
    const DemoItem& source = items_.at(size_t(*found));
    // An episode or season is like its series.
    const DemoItem& like = source.series >= 0 ? items_.at(size_t(source.series)) : source;
    // Ten points for a shared genre and one for a shared person: two genres and one person make
    // 21. An item has at most six credits, so one genre outweighs them all.
    const auto score = [&](const DemoItem& item) {
        int shared = 0;
        for (const QString& genre : item.genres)
            shared += like.genres.contains(genre) ? 10 : 0;
        for (const DemoCredit& credit : item.credits) {
            shared += std::any_of(like.credits.begin(), like.credits.end(),
                                  [&](const DemoCredit& other) { return other.person == credit.person; });
        }
        return shared;
    };
    std::vector<std::pair<int, int>> scored;
    for (int index = 0; index < int(items_.size()); ++index) {
        const DemoItem& item = items_.at(size_t(index));
        // For an episode or season this leaves out both the item itself and its series.
        if (item.id == like.id || item.id == source.id)
            continue;
        // Without requested types, the kind to match is that of like, so an episode is answered
        // with other series.
        const bool wanted = includeItemTypes.isEmpty() ? item.kind == like.kind
                                                       : containsText(includeItemTypes, typeName(item.kind));
        // The score is negated so that an ascending sort puts the best first; equal scores fall
        // back to the lower index.
        if (wanted)
            scored.emplace_back(-score(item), index);
    }
    std::stable_sort(scored.begin(), scored.end());
    Page page;
    // Taken before the limit applies, as in query().
    page.total = int(scored.size());
    for (const auto& [negativeScore, index] : scored) {
        if (limit >= 0 && int(page.items.size()) >= limit)
            break;
        page.items.push_back(handOut(index));
    }
    return page;
}

// Works for any item, series and seasons included, and returns a copy of the data as it stands
// after the change.
std::optional<DemoUserData> DemoLibrary::setFavorite(const QString& id, bool favorite)
{
    std::lock_guard lock(mutex_);
    const auto found = byId_.constFind(id);
    if (found == byId_.cend())
        return std::nullopt;
    DemoUserData& data = items_[size_t(*found)].userData;
    data.favorite = favorite;
    return data;
}

std::optional<DemoItem> DemoLibrary::report(const QString& id, qint64 positionTicks, bool stopped)
{
    std::lock_guard lock(mutex_);
    // Tries the item id first, then the media source id; -1 means neither is known.
    const int index = byId_.value(id, byMediaSource_.value(id, -1));
    if (index < 0 || !items_.at(size_t(index)).isPlayable())
        return std::nullopt;
    DemoItem& item = items_[size_t(index)];
    // Keeps the place between 0 and the item's length, whatever the client reports.
    item.userData.positionTicks = std::clamp<qint64>(positionTicks, 0, item.runTimeTicks);
    item.userData.lastPlayed = QDateTime::currentDateTimeUtc();
    // Only a stop in the last tenth counts as a play: of 1000 ticks, stopping at 900 marks the
    // item played, while 899 keeps the place. Progress reports never do, so one viewing isn't
    // counted repeatedly.
    if (stopped && item.userData.positionTicks >= item.runTimeTicks * 9 / 10) {
        item.userData.played = true;
        ++item.userData.playCount;
        // With the place at 0, the item no longer matches "IsResumable".
        item.userData.positionTicks = 0;
    }
    return handOut(index);
}

} // namespace orvane::demo
