// A realistic playlist of 100,000 channels (about 26 MB), four ways, interleaved in one run:
//  - scan: every line found with memchr, nothing else (what reading the bytes costs at least);
//  - parse: the bytes to channel records (M3UParser::parseBody);
//  - store: the records stored with their source through the store's context, one save;
//  - bare: the same rows inserted with one prepared SQLite statement in one transaction;
//  - load: the stored channels read back and sorted by the store facade (no target; shown
//    because it runs on the GUI thread after every change).
// Each store run writes a new file in a temporary folder. Times are the calling thread's CPU
// time (the store's and SQLite's work all happen on it); medians of the rounds, then the two
// ratios the targets are about (parse/scan, store/bare).
//
//   playlist_bench [rounds] [channels] [parse|store]     (defaults: 7 100000; "parse" or
//   "store": only that, for a profiler)

#include "BenchClock.h"
#include "core/database/DataManager.h"
#include "core/database/ModelContext.h"
#include "core/platform/Log.h"
#include "iptv/IPTVManager.h"
#include "iptv/M3UParser.h"
#include "model/IPTVChannel.h"
#include "model/IPTVDataSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

const char* const groups[] = {"News", "Sport", "Movies", "Kids",          "Music", "Documentary",
                              "新闻", "体育",  "综艺",   "Entertainment", "Local", "International"};

QByteArray makePlaylist(int count)
{
    QByteArray text = "#EXTM3U x-tvg-url=\"https://epg.example.test/guide.xml.gz\"\n";
    text.reserve(qsizetype(count) * 270);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray group = groups[i % std::size(groups)];
        const QByteArray name = (i % 5 == 0 ? "频道 " : "Channel ") + n + (i % 3 == 0 ? " HD" : " FHD");
        text += "#EXTINF:-1 tvg-id=\"channel" + n + ".example\" tvg-name=\"" + name +
                "\" tvg-logo=\"https://logos.example.test/images/channels/" + n +
                "/logo-large.png\" group-title=\"" + group + "\"," + name +
                "\nhttps://streams.example.test:8443/live/account-name/password123/" + n +
                ".m3u8?token=0123456789abcdef\n";
    }
    return text;
}

qsizetype scanLines(const QByteArray& bytes)
{
    qsizetype lines = 0;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        const void* found = std::memchr(p, '\n', size_t(end - p));
        ++lines;
        if (!found)
            break;
        p = static_cast<const char*>(found) + 1;
    }
    return lines;
}

// Ends when the save returns: the open store and its records are handed back, as the app
// keeps them, so that closing it is not counted as storing.
std::unique_ptr<DataManager> storeThroughContext(const QString& path, const QList<M3UChannel>& records)
{
    auto store = DataManager::open(path);
    ModelContext& context = store->context();
    auto source = std::make_shared<IPTVDataSource>(QStringLiteral("Bench"),
                                                   QStringLiteral("http://127.0.0.1/list.m3u"));
    context.insert(source);
    for (const M3UChannel& record : records) {
        const auto channel = record.toIPTVChannel();
        channel->setDataSource(source);
        context.insert(channel);
    }
    if (!context.save())
        std::fprintf(stderr, "the store's save failed\n");
    return store;
}

void bindText(sqlite3_stmt* statement, int index, const std::optional<QString>& text)
{
    if (!text) {
        sqlite3_bind_null(statement, index);
        return;
    }
    const QByteArray utf8 = text->toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

struct CloseConnection
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Ends with the commit, like the store's run: the connection is handed back open.
Connection storeBare(const QString& path, const QList<M3UChannel>& records)
{
    // The schema is the store's own, and so are the connection's settings (foreign keys are
    // checked, commits sync as the store's do): the rows go in with plain SQLite calls, under
    // the same rules.
    DataManager::open(path).reset();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 R"(INSERT INTO "IPTVDataSource" ("id","name","url","createdAt","updatedAt","isEnabled"))"
                 R"( VALUES ('S','Bench','http://127.0.0.1/list.m3u',0,0,1))",
                 nullptr, nullptr, nullptr);
    const sqlite3_int64 sourceKey = sqlite3_last_insert_rowid(db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       R"(INSERT INTO "IPTVChannel" ("id","name","streamUrl","logoUrl","category","tvgId",)"
                       R"("tvgName","groupTitle","dataSource") VALUES (?,?,?,?,?,?,?,?,?))",
                       -1, &insert, nullptr);
    for (const M3UChannel& record : records) {
        bindText(insert, 1, defaultIdentifier());
        bindText(insert, 2, record.name);
        bindText(insert, 3, record.streamUrl);
        bindText(insert, 4, record.logoUrl);
        bindText(insert, 5, record.category);
        bindText(insert, 6, record.tvgId);
        bindText(insert, 7, record.tvgName);
        bindText(insert, 8, record.groupTitle);
        sqlite3_bind_int64(insert, 9, sourceKey);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return Connection(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    log::CaptureSink quiet;

    const QByteArray playlist = makePlaylist(count);
    const QList<M3UChannel> records = M3UParser::parseBody(playlist);
    std::printf("playlist: %d channels, %.1f MB; parsed %lld\n", count, double(playlist.size()) / 1e6,
                static_cast<long long>(records.size()));

    if (argc > 3 && std::strcmp(argv[3], "store") == 0) {
        QTemporaryDir scratch;
        for (int round = 0; round < rounds; ++round)
            storeThroughContext(scratch.filePath(QStringLiteral("s%1.sqlite").arg(round)), records);
        return 0;
    }
    if (argc > 3 && std::strcmp(argv[3], "parse") == 0) {
        for (int round = 0; round < rounds; ++round)
            std::printf("%lld\n", static_cast<long long>(M3UParser::parseBody(playlist).size()));
        return 0;
    }

    QTemporaryDir folder;
    std::vector<double> scan, parse, store, bare, load;
    qsizetype sink = 0;
    for (int round = 0; round < rounds; ++round) {
        double start = bench::threadCpuMs();
        sink += scanLines(playlist);
        scan.push_back(bench::threadCpuMs() - start);

        start = bench::threadCpuMs();
        sink += M3UParser::parseBody(playlist).size();
        parse.push_back(bench::threadCpuMs() - start);

        const QString storePath = folder.filePath(QStringLiteral("store%1.sqlite").arg(round));
        start = bench::threadCpuMs();
        auto stored = storeThroughContext(storePath, records);
        store.push_back(bench::threadCpuMs() - start);
        stored.reset();

        {
            const auto reopened = DataManager::open(storePath);
            IPTVManager manager(reopened->context());
            start = bench::threadCpuMs();
            sink += manager.channels().size();
            load.push_back(bench::threadCpuMs() - start);
        }

        const QString barePath = folder.filePath(QStringLiteral("bare%1.sqlite").arg(round));
        start = bench::threadCpuMs();
        Connection connection = storeBare(barePath, records);
        bare.push_back(bench::threadCpuMs() - start);
        connection.reset();
    }

    const double scanMs = bench::median(scan), parseMs = bench::median(parse);
    const double storeMs = bench::median(store), bareMs = bench::median(bare);
    std::printf("scan  %8.1f ms\nparse %8.1f ms\nstore %8.1f ms\nbare  %8.1f ms\n", scanMs, parseMs, storeMs,
                bareMs);
    std::printf("load  %8.1f ms\n", bench::median(load));
    std::printf("parse/scan  %.2f (target <= 3)\nstore/bare  %.2f (target <= 1.2)\n", parseMs / scanMs,
                storeMs / bareMs);
    return sink > 0 ? 0 : 1;
}
