/*
 * Answers the two requests of a comment service, a search by series name and the comments of one
 * episode, out of the demo library. The search gives out each episode's item number as its
 * episodeId, and comments() takes that number back to find the episode. The library is held by
 * reference and has to outlive this object. Nothing is kept between calls and nothing is random:
 * times, texts, colours and modes follow from the comment's index and the episode's number.
 */
#include "DemoComments.h"

#include <array>

namespace orvane::demo {

namespace {

// The episode's item number stands for its id with the service.
std::vector<DemoItem> episodesOf(const DemoLibrary& library, const QString& seriesId)
{
    DemoLibrary::Query query;
    query.parentId = seriesId;
    // An episode's parent is its season, so the query has to go down past the seasons to find it.
    query.recursive = true;
    query.includeItemTypes = {QStringLiteral("Episode")};
    return library.query(query).items;
}

const std::array<const char*, 12> texts{
    "前方高能",   "这集好看", "哈哈哈哈哈", "Nice shot!", "名场面",           "Привет из Москвы",
    "画面太美了", "空耳预警", "Θαυμάσιο",   "BGM 好评",   "다음 화 기대돼요", "第一次看，感动",
};
// White most of the time, as on the service; now and then a colour.
const std::array<int, 8> colours{16777215, 16777215, 16777215, 16777215, 16711680, 65280, 16776960, 3381759};
// Mostly scrolling; "5" top and "4" bottom now and then.
const std::array<int, 7> modes{1, 1, 1, 1, 1, 5, 4};

} // namespace

DemoComments::DemoComments(const DemoLibrary& library)
    : library_(library)
{}

DemoComments::Json DemoComments::search(const QString& keyword) const
{
    DemoLibrary::Query query;
    query.includeItemTypes = {QStringLiteral("Series")};
    query.searchTerm = keyword.trimmed();
    query.sortBy = {QStringLiteral("SortName")};
    Json animes = Json::array();
    for (const DemoItem& series : library_.query(query).items) {
        Json episodes = Json::array();
        for (const DemoItem& episode : episodesOf(library_, series.id)) {
            // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
            const QString title = QStringLiteral("第%1季 第%2话 %3")
                                      .arg(episode.seasonNumber)
                                      .arg(episode.indexNumber)
                                      .arg(episode.name);
            episodes.push_back({{"episodeId", episode.number}, {"episodeTitle", title.toStdString()}});
        }
        animes.push_back({{"animeId", series.number},
                          {"animeTitle", series.name.toStdString()},
                          {"type", "tvseries"},
                          {"typeDescription", "TV动画"},
                          {"episodes", std::move(episodes)}});
    }
    return Json{{"hasMore", false}, {"animes", std::move(animes)}};
}

std::optional<DemoComments::Json> DemoComments::comments(qint64 episodeId) const
{
    // Item numbers start at 1 and are unique over the library, so a number outside this range is
    // refused without a query. One inside it may still belong to a film, series or season, which
    // the episode query below leaves out.
    if (episodeId <= 0 || episodeId > library_.itemCount())
        return std::nullopt;
    DemoLibrary::Query query;
    query.includeItemTypes = {QStringLiteral("Episode")};
    std::optional<DemoItem> episode;
    for (const DemoItem& item : library_.query(query).items) {
        if (item.number == episodeId) {
            episode = item;
            break;
        }
    }
    if (!episode)
        return std::nullopt;
    // A little over one a second, off the beat: with ten seconds on screen each, fifteen lanes
    // hold them all and none has to share.
    const double seconds = double(episode->runTimeTicks) / 10'000'000.0;
    Json list = Json::array();
    int n = 0;
    // The step runs from 0.6 to 0.8 seconds and takes each of its five values once in five
    // comments, 0.7 on average, so about fourteen fall within ten seconds. A run time of zero
    // gives an empty list.
    for (double time = 0.4; time < seconds; time += 0.6 + 0.05 * ((n * 7 + episodeId) % 5), ++n) {
        // For episode 5 the first comment has pick 5: mode 5, colour 15 % 8 = 7 and text 5, with
        // the attributes "0.40,5,3381759,demo0".
        const size_t pick = size_t(n + episodeId);
        const QString attributes = QStringLiteral("%1,%2,%3,demo%4")
                                       .arg(time, 0, 'f', 2)
                                       .arg(modes[pick % modes.size()])
                                       .arg(colours[(pick * 3) % colours.size()])
                                       .arg(n % 17);
        list.push_back({{"cid", n + 1}, {"p", attributes.toStdString()}, {"m", texts[pick % texts.size()]}});
    }
    // The count has to stand before the list: braced elements are evaluated left to right, and the
    // list is moved away in the second.
    return Json{{"count", list.size()}, {"comments", std::move(list)}};
}

} // namespace orvane::demo
