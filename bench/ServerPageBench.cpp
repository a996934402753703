// Decoding one large page of server items into the common media records, against the
// time simdjson needs merely to parse the same bytes (what the hardware allows).
//
//   server_page_bench --benchmark_min_time=2

#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <array>
#include <random>
#include <string>

using namespace orvane;

namespace {

constexpr int kItemCount = 10'000;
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

const std::string& page()
{
    static const std::string text = [] {
        std::mt19937 random(20240311);
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (int i = 0; i < kItemCount; ++i)
            items.push_back(item(random, i));
        return nlohmann::ordered_json{{"Items", items}, {"TotalRecordCount", 48213}, {"StartIndex", 0}}
            .dump();
    }();
    return text;
}

QList<ORVXMediaModel> convert(ORVXEmbyPageable<ORVXEmbyMediaModel>& decoded)
{
    QList<ORVXMediaModel> media;
    media.reserve(decoded.items->size());
    for (ORVXEmbyMediaModel& wire : *decoded.items) {
        wire.buildImageWithUrl(kServer, serverimage::kEmbyPrefix);
        media.append(wire.model());
    }
    return media;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page().size()));
    state.counters["MB"] = static_cast<double>(page().size()) / 1e6;
}

// What the client does with an answer: decode, build image addresses, convert.
void DecodeAndConvert(benchmark::State& state)
{
    const QByteArray body = QByteArray::fromRawData(page().data(), static_cast<qsizetype>(page().size()));
    for (auto _ : state) {
        auto decoded = decodePageable<ORVXEmbyMediaModel>(body);
        if (!decoded || !decoded->items || decoded->items->size() != kItemCount) {
            state.SkipWithError("page unreadable");
            break;
        }
        const QList<ORVXMediaModel> media = convert(*decoded);
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(DecodeAndConvert)->Unit(benchmark::kMillisecond);

// The reference: simdjson's DOM parse of the same bytes, nothing more.
void SimdjsonParse(benchmark::State& state)
{
    const simdjson::padded_string padded(page());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}
BENCHMARK(SimdjsonParse)->Unit(benchmark::kMillisecond);

// Where DecodeAndConvert spends its time.
void NlohmannParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        auto json = nlohmann::ordered_json::parse(page());
        benchmark::DoNotOptimize(json);
    }
    setBytes(state);
}
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);

void NlohmannUnorderedParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        auto json = nlohmann::json::parse(page());
        benchmark::DoNotOptimize(json);
    }
    setBytes(state);
}
BENCHMARK(NlohmannUnorderedParseOnly)->Unit(benchmark::kMillisecond);

// The parser alone, building nothing.
void NlohmannAcceptOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::accept(page()));
    setBytes(state);
}
BENCHMARK(NlohmannAcceptOnly)->Unit(benchmark::kMillisecond);

void ReadRecordsOnly(benchmark::State& state)
{
    const auto json = nlohmann::ordered_json::parse(page());
    for (auto _ : state) {
        auto decoded = json.get<ORVXEmbyPageable<ORVXEmbyMediaModel>>();
        benchmark::DoNotOptimize(decoded.items->data());
    }
    setBytes(state);
}
BENCHMARK(ReadRecordsOnly)->Unit(benchmark::kMillisecond);

void BuildAndConvertOnly(benchmark::State& state)
{
    const auto decoded = nlohmann::ordered_json::parse(page()).get<ORVXEmbyPageable<ORVXEmbyMediaModel>>();
    for (auto _ : state) {
        auto copy = decoded;
        const QList<ORVXMediaModel> media = convert(copy);
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(BuildAndConvertOnly)->Unit(benchmark::kMillisecond);

// A sketch of the alternative: simdjson's on-demand reader filling the same wire records
// straight from the bytes, then the same build and conversion. Not used by the program;
// it measures what a change of reader would buy.
namespace ondemand = simdjson::ondemand;

QString readText(ondemand::value value)
{
    const std::string_view text = value.get_string();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList readTexts(ondemand::value value)
{
    QStringList list;
    for (ondemand::value element : value.get_array())
        list.append(readText(element));
    return list;
}

ORVXEmbyUserData readUserData(ondemand::object object)
{
    ORVXEmbyUserData userData{
        .unplayedItemCount = {}, .playbackPositionTicks = {}, .playedPercentage = {}, .playCount = {}};
    for (auto field : object) {
        const std::string_view key = field.unescaped_key();
        ondemand::value value = field.value();
        if (value.is_null())
            continue;
        if (key == "UnplayedItemCount")
            userData.unplayedItemCount = int64_t(value.get_int64());
        else if (key == "PlaybackPositionTicks")
            userData.playbackPositionTicks = int64_t(value.get_int64());
        else if (key == "PlayedPercentage")
            userData.playedPercentage = double(value.get_double());
        else if (key == "PlayCount")
            userData.playCount = int64_t(value.get_int64());
        else if (key == "IsFavorite")
            userData.isFavorite = value.get_bool();
        else if (key == "Played")
            userData.played = value.get_bool();
    }
    return userData;
}

ORVXEmbyActorModel readPerson(ondemand::object object)
{
    ORVXEmbyActorModel person;
    for (auto field : object) {
        const std::string_view key = field.unescaped_key();
        ondemand::value value = field.value();
        if (value.is_null())
            continue;
        if (key == "Id")
            person.ID = readText(value);
        else if (key == "PrimaryImageTag")
            person.primary = readText(value);
        else if (key == "Name")
            person.name = readText(value);
        else if (key == "Role")
            person.role = readText(value);
        else if (key == "Type")
            person.type = readText(value);
    }
    return person;
}

ORVXEmbyMediaModel readItem(ondemand::object object)
{
    ORVXEmbyMediaModel item;
    item.productionYear = item.parentIndexNumber = item.indexNumber = std::nullopt;
    for (auto field : object) {
        const std::string_view key = field.unescaped_key();
        ondemand::value value = field.value();
        if (value.is_null())
            continue;
        if (key == "Id")
            item.ID = readText(value);
        else if (key == "SeriesName")
            item.seriesName = readText(value);
        else if (key == "SeriesId")
            item.seriesId = readText(value);
        else if (key == "SeasonName")
            item.seasonName = readText(value);
        else if (key == "SeasonId")
            item.seasonId = readText(value);
        else if (key == "Name")
            item.name = readText(value);
        else if (key == "Overview")
            item.overview = readText(value);
        else if (key == "ProductionYear")
            item.productionYear = int64_t(value.get_int64());
        else if (key == "ParentIndexNumber")
            item.parentIndexNumber = int64_t(value.get_int64());
        else if (key == "IndexNumber")
            item.indexNumber = int64_t(value.get_int64());
        else if (key == "EndDate")
            item.endDate = readText(value);
        else if (key == "DateCreated")
            item.dateCreated = readText(value);
        else if (key == "Genres")
            item.genres = readTexts(value);
        else if (key == "People") {
            QList<ORVXEmbyActorModel> people;
            for (ondemand::value person : value.get_array())
                people.append(readPerson(person.get_object()));
            item.actors = std::move(people);
        } else if (key == "Type")
            item.type = readText(value);
        else if (key == "UserData")
            item.userData = readUserData(value.get_object());
        else if (key == "ImageTags") {
            ORVXEmbyImageTag tag;
            for (auto member : value.get_object()) {
                ondemand::value tagValue = member.value();
                if (member.unescaped_key().value() == "Primary" && !tagValue.is_null())
                    tag.primary = readText(tagValue);
            }
            item.imageTag = tag;
        } else if (key == "BackdropImageTags")
            item.backdropImageTags = readTexts(value);
        else if (key == "ProviderIds") {
            QMap<QString, QString> ids;
            for (auto member : value.get_object()) {
                const std::string_view name = member.unescaped_key();
                ids.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                           readText(member.value()));
            }
            item.providerIds = std::move(ids);
        } else if (key == "CommunityRating")
            item.communityRating = static_cast<float>(double(value.get_double()));
    }
    return item;
}

void OnDemandDecodeAndConvertSketch(benchmark::State& state)
{
    const QByteArray body = QByteArray::fromRawData(page().data(), static_cast<qsizetype>(page().size()));
    ondemand::parser parser;
    for (auto _ : state) {
        // The answer arrives without the reader's padding; copying it in is part of the cost.
        const simdjson::padded_string padded(body.constData(), static_cast<std::size_t>(body.size()));
        ORVXEmbyPageable<ORVXEmbyMediaModel> decoded;
        try {
            ondemand::document document = parser.iterate(padded);
            for (auto field : document.get_object()) {
                const std::string_view key = field.unescaped_key();
                if (key == "Items") {
                    QList<ORVXEmbyMediaModel> items;
                    for (ondemand::value element : field.value().get_array())
                        items.append(readItem(element.get_object()));
                    decoded.items = std::move(items);
                } else if (key == "TotalRecordCount") {
                    decoded.totalCount = int64_t(field.value().get_int64());
                }
            }
        } catch (const simdjson::simdjson_error& error) {
            state.SkipWithError(error.what());
            break;
        }
        if (!decoded.items || decoded.items->size() != kItemCount || decoded.totalCount != 48213) {
            state.SkipWithError("page read wrongly");
            break;
        }
        const QList<ORVXMediaModel> media = convert(decoded);
        benchmark::DoNotOptimize(media.data());
    }
    setBytes(state);
}
BENCHMARK(OnDemandDecodeAndConvertSketch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The picture-quality setting is read from a preference store of the bench's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
    qputenv("XDG_CACHE_HOME", home.path().toUtf8() + "/cache");
    QCoreApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("page", std::to_string(kItemCount) + " items, " +
                                            std::to_string(page().size() / 1000) + " kB");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
