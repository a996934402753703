#include "core/platform/Log.h"

#include <gtest/gtest.h>

#include <QThread>

#include <vector>

using namespace orvane;

TEST(Log, NewerLineFormat)
{
    EXPECT_EQ(log::formatLine("/src/core/DataManager.cpp", "save()", 42, "Saved"),
              "/src/core/DataManager.cpp[save()]:42 Saved");
}

TEST(Log, OlderLineFormat)
{
    EXPECT_EQ(log::formatLegacy("ORVXJSON.cpp", 7, "-[ORVXJSON parse:]", "bad input"),
              "[ORVXJSON.cpp:7]\n-[ORVXJSON parse:]\nbad input");
}

TEST(Log, CaptureSinkReceivesWholeEntriesFromManyThreads)
{
    log::CaptureSink sink;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(std::unique_ptr<QThread>(QThread::create([t] {
            for (int i = 0; i < 200; ++i)
                ORV_LOG("run()", QStringLiteral("thread %1 entry %2").arg(t).arg(i));
        })));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    const QStringList entries = sink.entries();
    ASSERT_EQ(entries.size(), 800);
    for (const QString& entry : entries)
        EXPECT_TRUE(entry.contains("[run()]:") && entry.contains(" entry ")) << entry.toStdString();
}

TEST(Log, RedactUrlTable)
{
    struct Row
    {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"http://user:pw@host:8096/emby/Items?api_key=abc&Fields=x",
         "http://host:8096/emby/Items?api_key=%3Credacted%3E&Fields=x"},
        {"https://h/v?ApiKey=1&X-Emby-Token=2&token=3&access_token=4&sign=5&keep=6",
         "https://h/v?ApiKey=%3Credacted%3E&X-Emby-Token=%3Credacted%3E&token=%3Credacted%3E"
         "&access_token=%3Credacted%3E&sign=%3Credacted%3E&keep=6"},
        {"https://example.org/path/file.mkv", "https://example.org/path/file.mkv"},
        {"http://h/p?Token=kept-because-case-differs", "http://h/p?Token=kept-because-case-differs"},
        {"http://h/d/movie.mp4?sign=abc%3D%3D:0", "http://h/d/movie.mp4?sign=%3Credacted%3E"},
        {"http://u@h/", "http://h/"},
        // Key names count once their escapes are decoded (the escapes of letters and "_"
        // are not needed and go).
        {"http://h/v?api%5Fkey=abc&k=1", "http://h/v?api_key=%3Credacted%3E&k=1"},
        {"http://h/v?%61ccess_token=abc", "http://h/v?access_token=%3Credacted%3E"},
        // Written twice escaped, as a tolerant parse writes a typed escape: still redacted.
        {"http://h/v?api%255Fkey=abc", "http://h/v?api%255Fkey=%3Credacted%3E"},
        // A stray "%" would make every escape read as another key: where it leads, no more.
        {"http://h:8096/v%zz?api%5Fkey=abc", "http://h:8096"},
        {"http://u:pw@[::1]:8096/v?api%5Fkey=abc&x=50%", "http://[::1]:8096"},
        {"https://h/v?token=abc%", "https://h"},
        // An IPv6 zone stays inside the brackets, escaped as it came.
        {"http://[fe80::1%25a%5D%40other.example]:8096/v?token=abc%",
         "http://[fe80::1%25a%5D%40other.example]:8096"},
        // Not an address at all: what it names as host may be part of its user-info.
        {"http://h:99999/v?token=abc", "http:"},
        {"http://u:secret@t\x01/v?token=abc", "http:"},
        // A second "@": a player takes the user-info to the last one.
        {"http://u:p@ss@h/v?token=abc", "http:"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(log::redactUrl(QString::fromUtf8(row.in)).toStdString(), row.out) << row.in;
}

// Qt reads a host that a NUL cuts short ("12\0x@h" as 0.0.0.12), where a reader that ends the
// user-info at the last "@" sees part of a password: only the scheme is shown.
TEST(Log, RedactUrlOfAnAuthorityWithAControlCharacter)
{
    const QByteArray nul("http://u:p@12\0x@h/v", 19);
    EXPECT_EQ(log::redactUrl(QString::fromUtf8(nul)).toStdString(), "http:");
    const QByteArray found("hthttp://zx@3\0\0\0~~v~~~~~~~\0u@9%", 31);
    EXPECT_EQ(log::redactUrl(QString::fromUtf8(found)).toStdString(), "hthttp:");
}
