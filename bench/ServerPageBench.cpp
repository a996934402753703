// Decoding a page of server items into the common media records, against the time simdjson
// needs merely to parse the same bytes (what the hardware allows).
//
//   server_page_bench --benchmark_min_time=2     Google Benchmark runs, with the breakdown
//   server_page_bench --write-page FILE [ITEMS]  writes the page, for other parsers to read
//   server_page_bench --round [ITEMS]            one round of bench/server_page_bench.sh: the
//                                                processor milliseconds of each step, on one line

#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <time.h>

using namespace orvane;

namespace {

// A large film library, and a normal screen.
constexpr int kLargePage = 10'000;
constexpr int kScreenPage = 100;
const QString kServer = QStringLiteral("http://192.168.1.10:8096");

template <std::size_t N>
const char* pick(std::mt19937& random, const std::array<const char*, N>& choices)
{
    return choices[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string hex(std::mt19937& random, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < digits; ++i)
        text += kDigits[random() % 16];
    return text;
}

std::string sentence(std::mt19937& random, int words)
{
    static constexpr std::array<const char*, 24> kWords = {
        "the",    "signal", "engineer", "finds",   "a",       "timetable", "that",   "predicts",
        "future", "night",  "ferry",    "harbour", "village", "cinéma",    "sœurs",  "freight",
        "bell",   "remote", "railway",  "winter",  "lumière", "station",   "master", "smugglers"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += ' ';
        text += pick(random, kWords);
    }
    text += '.';
    return text;
}

nlohmann::ordered_json person(std::mt19937& random, int index)
{
    static constexpr std::array<const char*, 8> kFirst = {"Mara",  "Tomas", "Ines", "Élodie",
                                                          "Jonas", "Leni",  "Arne", "Nora"};
    static constexpr std::array<const char*, 8> kLast = {"Ellison", "Reyes", "Vogt", "Marchand",
                                                         "Berg",    "Haas",  "Holm", "Lindqvist"};
    static constexpr std::array<const char*, 4> kKinds = {"Actor", "Actor", "Director", "Writer"};
    nlohmann::ordered_json entry = {
        {"Name", std::string(pick(random, kFirst)) + " " + pick(random, kLast)},
        {"Id", std::to_string(20000 + index)},
        {"Role", sentence(random, 2)},
        {"Type", pick(random, kKinds)},
    };
    if (random() % 3)
        entry["PrimaryImageTag"] = hex(random, 32);
    return entry;
}

// One item as a server lists it, with the members the client ignores as well.
nlohmann::ordered_json item(std::mt19937& random, int index)
{
    static constexpr std::array<const char*, 7> kTypes = {"Movie",   "Movie",   "Movie", "Episode",
                                                          "Episode", "Episode", "Series"};
    static constexpr std::array<const char*, 8> kGenres = {"Drama",  "Mystery", "Thriller", "Crime",
                                                           "Comedy", "Action",  "Romance",  "Documentary"};
    const std::string type = pick(random, kTypes);
    const std::string id = std::to_string(100000 + index);
    const std::string serverId = "5f1c0e8ad2b34f6c9e7a41d2b08c3f91";
    nlohmann::ordered_json json = {
        {"Name", sentence(random, 3)},
        {"ServerId", serverId},
        {"Id", id},
        {"Etag", hex(random, 32)},
        {"DateCreated", "2023-03-14T19:02:11.0000000Z"},
        {"CanDelete", false},
        {"CanDownload", true},
        {"SortName", sentence(random, 3)},
        {"PremiereDate", "2019-09-05T00:00:00.0000000Z"},
        {"ExternalUrls",
         {{{"Name", "IMDb"}, {"Url", "https://www.imdb.com/title/tt" + std::to_string(index)}}}},
        {"Path", "/srv/media/library/" + id + "/" + sentence(random, 2) + ".mkv"},
        {"OfficialRating", "TV-14"},
        {"Overview", sentence(random, 25 + static_cast<int>(random() % 30))},
        {"Taglines", nlohmann::ordered_json::array()},
        {"CommunityRating", 5.0 + (random() % 50) / 10.0},
        {"RunTimeTicks", 27'000'000'000LL + random() % 1'000'000'000},
        {"ProductionYear", 1990 + static_cast<int>(random() % 35)},
        {"ProviderIds",
         {{"Tmdb", std::to_string(random() % 900000)}, {"Imdb", "tt" + std::to_string(random() % 9999999)}}},
        {"IsFolder", type == "Series"},
        {"ParentId", std::to_string(index / 10)},
        {"Type", type},
    };
    nlohmann::ordered_json genres = nlohmann::ordered_json::array();
    nlohmann::ordered_json genreItems = nlohmann::ordered_json::array();
    for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i) {
        const char* genre = pick(random, kGenres);
        genres.push_back(genre);
        genreItems.push_back({{"Name", genre}, {"Id", std::to_string(40 + i)}});
    }
    json["Genres"] = genres;
    nlohmann::ordered_json people = nlohmann::ordered_json::array();
    for (int i = 0,
             n = type == "Episode" ? static_cast<int>(random() % 3) : 4 + static_cast<int>(random() % 6);
         i < n; ++i)
        people.push_back(person(random, index * 16 + i));
    json["People"] = people;
    json["Studios"] = {{{"Name", "Halden Pictures"}, {"Id", "880"}}};
    json["GenreItems"] = genreItems;
    json["UserData"] = {
        {"PlaybackPositionTicks", random() % 3 ? 0LL : static_cast<long long>(random() % 40'000'000'000LL)},
        {"PlayCount", static_cast<int>(random() % 3)},
        {"IsFavorite", random() % 5 == 0},
        {"Played", random() % 4 == 0},
    };
    if (type == "Series")
        json["UserData"]["UnplayedItemCount"] = static_cast<int>(random() % 30);
    if (random() % 4 == 0)
        json["UserData"]["PlayedPercentage"] = (random() % 1000) / 10.0;
    if (type == "Episode") {
        json["IndexNumber"] = 1 + static_cast<int>(random() % 20);
        json["ParentIndexNumber"] = 1 + static_cast<int>(random() % 5);
        json["SeriesName"] = sentence(random, 3);
        json["SeriesId"] = std::to_string(index / 20);
        json["SeasonId"] = std::to_string(index / 10);
        json["SeasonName"] = "Season 1";
    }
    json["PrimaryImageAspectRatio"] = 0.6666666666666666;
    json["ImageTags"] = {{"Primary", hex(random, 32)}, {"Logo", hex(random, 32)}, {"Thumb", hex(random, 32)}};
    nlohmann::ordered_json backdrops = nlohmann::ordered_json::array();
    for (int i = 0, n = static_cast<int>(random() % 4); i < n; ++i)
        backdrops.push_back(hex(random, 32));
    json["BackdropImageTags"] = backdrops;
    json["ImageBlurHashes"] = {{"Primary", {{hex(random, 32), "WBC7AHof009Ft7of~qof9Fayt7of"}}}};
    json["LocationType"] = "FileSystem";
    json["MediaType"] = "Video";
    return json;
}

// A page of `count` items as a server sends it; the first items are the same in every page.
const std::string& page(int count)
{
    static std::map<int, std::string> pages;
    auto found = pages.find(count);
    if (found == pages.end()) {
        std::mt19937 random(20240311);
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i)
            items.push_back(item(random, i));
        found = pages
                    .emplace(count, nlohmann::ordered_json{{"Items", items},
                                                           {"TotalRecordCount", 48213},
                                                           {"StartIndex", 0}}
                                        .dump())
                    .first;
    }
    return found->second;
}

// The body as the network layer hands it over: read into a buffer with the reader's padding.
QByteArray receivedBody(int count)
{
    const std::string& text = page(count);
    QByteArray body;
    body.resize(static_cast<qsizetype>(text.size()) + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING),
                ' ');
    std::copy(text.begin(), text.end(), body.begin());
    body.resize(static_cast<qsizetype>(text.size()));
    return body;
}

using Page = ORVXEmbyPageable<ORVXEmbyMediaModel>;

QList<ORVXMediaModel> convert(Page& decoded)
{
    serverimage::ItemAddresses addresses(kServer, serverimage::kEmbyPrefix);
    return convertItems(std::move(*decoded.items), addresses);
}

// What the client does with an answer: decode, build image addresses, convert, each item
// converted as it is read.
QList<ORVXMediaModel> decodeAndConvert(const QByteArray& body)
{
    serverimage::ItemAddresses addresses(kServer, serverimage::kEmbyPrefix);
    std::optional<ConvertedMediaPage> page = decodeConvertedPage(body, addresses);
    if (!page || !page->items)
        return {};
    return std::move(*page->items);
}

// The reader the client used before: a tree of the whole answer, then the records.
QList<ORVXMediaModel> treeDecodeAndConvert(const QByteArray& body)
{
    Page decoded = nlohmann::ordered_json::parse(body.cbegin(), body.cend()).get<Page>();
    return convert(decoded);
}

bool simdjsonParse(simdjson::dom::parser& parser, const simdjson::padded_string& padded)
{
    simdjson::dom::element root;
    return parser.parse(padded).get(root) == simdjson::SUCCESS;
}

void setBytes(benchmark::State& state)
{
    const auto size = static_cast<int64_t>(page(static_cast<int>(state.range(0))).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void DecodeAndConvert(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QByteArray body = receivedBody(count);
    for (auto _ : state) {
        const QList<ORVXMediaModel> media = decodeAndConvert(body);
        if (media.size() != count) {
            state.SkipWithError("page unreadable");
            break;
        }
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(DecodeAndConvert)->Arg(kLargePage)->Arg(kScreenPage)->Unit(benchmark::kMillisecond);

// The reference: simdjson's DOM parse of the same bytes, nothing more.
void SimdjsonParse(benchmark::State& state)
{
    const simdjson::padded_string padded(page(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        if (!simdjsonParse(parser, padded)) {
            state.SkipWithError("simdjson parse failed");
            break;
        }
    }
    setBytes(state);
}
BENCHMARK(SimdjsonParse)->Arg(kLargePage)->Arg(kScreenPage)->Unit(benchmark::kMillisecond);

// The breakdown of DecodeAndConvert: the records alone, then their conversion alone.
void ReadRecordsOnly(benchmark::State& state)
{
    const QByteArray body = receivedBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = decodePageable<ORVXEmbyMediaModel>(body);
        benchmark::DoNotOptimize(decoded->items->data());
    }
    setBytes(state);
}
BENCHMARK(ReadRecordsOnly)->Arg(kLargePage)->Arg(kScreenPage)->Unit(benchmark::kMillisecond);

// Each round converts a page of its own, decoded untimed: a copy of one page would share its
// lists, and converting it would time copying them, which the client never does.
void BuildAndConvertOnly(benchmark::State& state)
{
    const QByteArray body = receivedBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto decoded = decodePageable<ORVXEmbyMediaModel>(body);
        state.ResumeTiming();
        const QList<ORVXMediaModel> media = convert(*decoded);
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(BuildAndConvertOnly)->Arg(kLargePage)->Arg(kScreenPage)->Unit(benchmark::kMillisecond);

// The tree reader the client used before, for comparison.
void TreeDecodeAndConvert(benchmark::State& state)
{
    const QByteArray body = receivedBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QList<ORVXMediaModel> media = treeDecodeAndConvert(body);
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(TreeDecodeAndConvert)->Arg(kLargePage)->Arg(kScreenPage)->Unit(benchmark::kMillisecond);

// The processor milliseconds one run of `run` takes. On a shared machine the wall clock
// measures the scheduler as much as the work; the process's processor time (which includes the
// kernel's time for its page faults) does not.
double processMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Run>
double milliseconds(Run run)
{
    const double start = processMilliseconds();
    run();
    return processMilliseconds() - start;
}

// The median of three measurements after one untimed one.
template <typename Measure>
double median(Measure measure)
{
    measure();
    std::array<double, 3> times{measure(), measure(), measure()};
    std::sort(times.begin(), times.end());
    return times[1];
}

// One round for the script: decode + convert, simdjson's parse, the records alone and the
// conversion alone, in milliseconds.
int round(int count)
{
    const QByteArray body = receivedBody(count);
    const simdjson::padded_string padded(page(count));
    simdjson::dom::parser parser;
    const double client = median(
        [&] { return milliseconds([&] { benchmark::DoNotOptimize(decodeAndConvert(body).data()); }); });
    const double records = median([&] {
        return milliseconds([&] { benchmark::DoNotOptimize(decodePageable<ORVXEmbyMediaModel>(body)); });
    });
    const double conversion = median([&] {
        Page decoded = *decodePageable<ORVXEmbyMediaModel>(body);
        return milliseconds([&] { benchmark::DoNotOptimize(convert(decoded).data()); });
    });
    // The reference comes last: after its parse the process holds the parser's large buffers,
    // and the steps measured after it were slowed down by half or more.
    const double parse = median(
        [&] { return milliseconds([&] { benchmark::DoNotOptimize(simdjsonParse(parser, padded)); }); });
    std::printf("%.3f %.3f %.3f %.3f\n", client, parse, records, conversion);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The picture-quality setting is read from a preference store of the bench's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
    qputenv("XDG_CACHE_HOME", home.path().toUtf8() + "/cache");
    QCoreApplication app(argc, argv);

    const QStringList arguments = app.arguments();
    const auto countArgument = [&](qsizetype index) {
        return index < arguments.size() ? arguments.at(index).toInt() : kLargePage;
    };
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--write-page")) {
        std::ofstream(arguments.at(2).toStdString(), std::ios::binary) << page(countArgument(3));
        return 0;
    }
    if (arguments.size() >= 2 && arguments.at(1) == QLatin1String("--round"))
        return round(countArgument(2));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("pages", std::to_string(kLargePage) + " items (" +
                                             std::to_string(page(kLargePage).size() / 1000) + " kB) and " +
                                             std::to_string(kScreenPage) + " items");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
