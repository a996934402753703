/*
 * Pins down how aria2's JSON-RPC traffic becomes records and how those records read on screen. The
 * first tests feed numbers, statuses and hand-built downloads to the formatting and naming
 * functions. The later ones push raw JSON through the request encoder and the answer decoder,
 * checking what is accepted, what is refused and which error type comes out. Numbers stay decimal
 * text inside the records, as aria2 sends them, and are parsed when a size, speed or progress is
 * asked for. The tests share no state: the two helpers and the recorded answer at the top supply
 * fresh or constant input.
 */
#include "downloads/Aria2Records.h"
#include "downloads/Aria2ClientError.h"
#include "downloads/Aria2Request.h"

#include "core/platform/DomainError.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace orvane {
namespace {

// Gives a complete active task in which just the two lengths vary. Tests that need another field
// set it on the returned copy. The gid matters too: its first eight characters are what the
// fallback name shows.
Aria2Download task(QString total = QStringLiteral("0"), QString completed = QStringLiteral("0"))
{
    Aria2Download download;
    download.gid = QStringLiteral("2089b05ecca3d829");
    download.status = QStringLiteral("active");
    download.totalLength = std::move(total);
    download.completedLength = std::move(completed);
    download.downloadSpeed = QStringLiteral("0");
    download.connections = QStringLiteral("0");
    return download;
}

// Length comes before path here, the reverse of the record's own order. Both are QString, so
// swapped arguments still compile and would merely make the naming cases fail oddly.
Aria2File file(QString length, QString path, std::optional<QList<Aria2Uri>> uris = std::nullopt)
{
    // Positional initialisation: index, path, length, completed length, selected, addresses.
    // Reordering the record's members would silently put these texts in the wrong fields, since
    // five of the six are strings.
    return {QStringLiteral("1"), std::move(path),        std::move(length),
            QStringLiteral("0"), QStringLiteral("true"), std::move(uris)};
}

// A paused HTTP task exactly as aria2c 1.36 lists it before the name is known: the addresses
// sit inside the file, whose path is still empty, and there is no top-level list.
constexpr char recordedPausedTask[] =
    R"({"id":"1","jsonrpc":"2.0","result":[{"completedLength":"0","connections":"0","dir":"\/tmp\/a2rec",)"
    R"("downloadSpeed":"0","files":[{"completedLength":"0","index":"1","length":"0","path":"","selected":"true",)"
    R"("uris":[{"status":"waiting","uri":"http:\/\/127.0.0.1:9\/files\/ubuntu.iso"}]}],"gid":"daa442d5bcdc56e4",)"
    R"("numPieces":"0","pieceLength":"1048576","status":"paused","totalLength":"0","uploadLength":"0",)"
    R"("uploadSpeed":"0"}]})";

// The unit is chosen before rounding, so 1048575 stays in KB and 1023.999 rounds up to "1024.0 KB"
// instead of becoming "1.0 MB". GB is the last unit, hence 1024.0 GB for 2 to the 40th. Negative
// counts stay in plain bytes, down to the smallest qint64, whose negation would not fit the type.
TEST(Aria2Records, FormatBytesUsesOneDigitAndPrintfRounding)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {-5, "-5 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1280, "1.2 KB"}, // 1.25 exactly: a tie rounds to even
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
        {1099511627776, "1024.0 GB"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808 B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatBytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// The whole text must be a number: one optional sign, then ASCII digits, with no spaces, fraction
// or exponent. Leading zeros are fine. A value one past either end of qint64 reads as 0 and is not
// clamped to the limit, so a caller cannot tell an unreadable text from a real zero.
TEST(Aria2Records, DecimalTextsReadWholeOrAsZero)
{
    const struct
    {
        const char* text;
        qint64 value;
    } cases[] = {
        {"+42", 42},
        {"-7", -7},
        {"0", 0},
        {"007", 7},
        {" 42", 0},
        {"42 ", 0},
        {"4.2", 0},
        {"42a", 0},
        {"1e3", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"--1", 0},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", 0},
        {"-9223372036854775809", 0},
        {"12345678901234567890", 0},
        {"٤٢", 0}, // digits of another script are not ASCII digits
    };
    // Read as UTF-8, unlike the Latin-1 tables elsewhere, because one row holds multi-byte digits.
    // Latin-1 would turn them into unrelated characters, and the row would no longer test digits
    // at all.
    for (const auto& c : cases)
        EXPECT_EQ(readAria2Decimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Progress is a percentage, completed over total times 100: 1048576 of 2097152 gives 50. A total
// of zero or less gives 0, which also avoids dividing by zero. "abc" reads as 0 and so takes the
// same path as an unknown size.
TEST(Aria2Records, ProgressSizeAndSpeedTexts)
{
    const struct
    {
        const char* total;
        const char* completed;
        double progress;
        const char* sizeText;
    } cases[] = {
        // A total of 0 (or nonsense) is a size not known yet: the received size alone.
        {"0", "0", 0, "0 B"},
        {"0", "262144", 0, "256.0 KB"},
        {"-10", "5", 0, "5 B"},
        {"2097152", "1048576", 50.0, "1.0 MB / 2.0 MB"},
        {"100", "150", 150.0, "150 B / 100 B"}, // not clamped
        {"abc", "1", 0, "1 B"},
        {"1", "0", 0, "0 B / 1 B"},
    };
    for (const auto& c : cases) {
        const Aria2Download download = task(QString::fromLatin1(c.total), QString::fromLatin1(c.completed));
        EXPECT_DOUBLE_EQ(download.progress(), c.progress) << c.total << " " << c.completed;
        EXPECT_EQ(download.sizeText(), QString::fromLatin1(c.sizeText));
    }

    // Speed text is the byte format with "/s" added: 1536 / 1024 = 1.5, so "1.5 KB/s". The raw
    // count stays available as a number.
    Aria2Download download = task();
    EXPECT_EQ(download.speedText(), "0 B/s");
    download.downloadSpeed = QStringLiteral("1536");
    EXPECT_EQ(download.speedText(), "1.5 KB/s");
    EXPECT_EQ(download.downloadSpeedBytes(), 1536);
}

// Two layers differ on unknown words. The free function returns nullopt and is case-sensitive,
// while the record's downloadStatus() falls back to active and leaves the raw status text
// untouched.
TEST(Aria2Records, StatusTextsAndUnknownStatusReadsAsActive)
{
    // Walks the list of statuses, so one added there is checked for its round trip, its
    // translation key and a non-empty display text without editing this test.
    for (const Aria2DownloadStatus status : allAria2DownloadStatuses) {
        EXPECT_EQ(aria2DownloadStatus(rawText(status)), status);
        EXPECT_EQ(displayKey(status), "aria2.status." + rawText(status));
        EXPECT_FALSE(displayText(status).isEmpty());
    }
    // The loop above would still pass if both directions agreed on a misspelt word, so one
    // spelling is fixed as a literal.
    EXPECT_EQ(rawText(Aria2DownloadStatus::complete), "complete");
    EXPECT_EQ(aria2DownloadStatus(u"verifying"), std::nullopt);
    EXPECT_EQ(aria2DownloadStatus(u"Active"), std::nullopt);

    Aria2Download download = task();
    download.status = QStringLiteral("verifying");
    EXPECT_EQ(download.downloadStatus(), Aria2DownloadStatus::active);
    EXPECT_EQ(download.status, "verifying");
    download.status = QStringLiteral("paused");
    EXPECT_EQ(download.downloadStatus(), Aria2DownloadStatus::paused);
}

// The order under test: torrent name, last path component of the largest file, first address of
// the top-level list, first address of the first file, then "Download_" with up to eight
// characters of the gid. A rule that yields an empty name hands over to the next one.
TEST(Aria2Records, DisplayNameTakesTheFirstRuleThatGivesOne)
{
    const auto uris = [](std::initializer_list<const char*> addresses) {
        QList<Aria2Uri> list;
        for (const char* address : addresses)
            list.append({QString::fromLatin1(address), std::nullopt});
        return list;
    };
    // Passing QString() makes an optional that holds an empty name, which is a different input
    // from a torrent whose info is absent. Both cases appear below.
    const auto torrent = [](std::optional<QString> name) {
        return Aria2BitTorrent{Aria2BitTorrentInfo{std::move(name)}};
    };
    struct Case
    {
        const char* what;
        Aria2Download download;
        const char* name;
    };
    std::vector<Case> cases;
    // Starts each case from a new task(), so one case's changes cannot leak into the next. What a
    // case does not set keeps the helper's value, including the gid that the fallback results rely
    // on.
    const auto add = [&](const char* what, auto change, const char* name) {
        Aria2Download download = task();
        change(download);
        cases.push_back({what, download, name});
    };
    add(
        "torrent name",
        [&](Aria2Download& d) {
            d.bittorrent = torrent(QStringLiteral("Big Buck Bunny"));
            d.files = {file("10", "/d/a.mkv")};
        },
        "Big Buck Bunny");
    add(
        "empty torrent name falls to the files",
        [&](Aria2Download& d) {
            d.bittorrent = torrent(QString());
            d.files = {file("10", "/d/a.mkv")};
        },
        "a.mkv");
    add(
        "torrent without info",
        [&](Aria2Download& d) {
            d.bittorrent = Aria2BitTorrent{};
            d.files = {file("10", "/d/a.mkv")};
        },
        "a.mkv");
    // The two files of length 30 tie and the earlier one wins, so a later file must be strictly
    // larger to replace the choice.
    add(
        "largest file, first of equals",
        [&](Aria2Download& d) {
            d.files = {file("10", "/d/small"), file("30", "/d/first-large"), file("30", "/d/second-large")};
        },
        "first-large");
    // The first file of length 30 is chosen before its path is looked at. Its empty path therefore
    // sends the search on to the addresses, not to the equally large file after it.
    add(
        "largest file's empty path goes to the addresses",
        [&](Aria2Download& d) {
            d.files = {file("10", "/d/small"), file("30", ""), file("30", "/d/second-large")};
            d.uris = QList<QList<Aria2Uri>>{uris({"http://h/files/movie.mp4"})};
        },
        "movie.mp4");
    // With no addresses either, the gid 2089b05ecca3d829 is cut to its first eight characters.
    add(
        "largest file's empty path and nothing else gives the gid",
        [&](Aria2Download& d) {
            d.files = {file("10", "/d/small"), file("30", ""), file("30", "/d/second-large")};
        },
        "Download_2089b05e");
    // "x" and "1.5" both read as 0, so the files tie and the first wins. Were 1.5 parsed as a
    // fraction, the second would be picked.
    add(
        "unreadable lengths count as 0",
        [&](Aria2Download& d) {
            d.files = {file("x", "/d/first"), file("1.5", "/d/second")};
        },
        "first");
    add(
        "path ending in a separator names the folder",
        [&](Aria2Download& d) { d.files = {file("10", "/downloads/season/")}; }, "season");
    add(
        "file name after the last separator",
        [&](Aria2Download& d) { d.files = {file("10", "/downloads/season/e01.mkv")}; }, "e01.mkv");
    add(
        "first address of the top-level list",
        [&](Aria2Download& d) {
            d.uris = QList<QList<Aria2Uri>>{uris({"http://h/a/first.iso", "http://h/a/second.iso"})};
        },
        "first.iso");
    // The query string is not part of the name: "file.zip?x=1" gives "file.zip".
    add(
        "first address of the first file when there is no top-level list",
        [&](Aria2Download& d) {
            d.files = {file("0", "", uris({"http://h/pub/file.zip?x=1"})),
                       file("0", "", uris({"http://h/other"}))};
        },
        "file.zip");
    // The file of length 30 is the largest and has an address of its own, yet the name comes from
    // the first file. The largest file and the first file thus play separate parts, and a trimmed
    // list has to keep both.
    add(
        "largest file's empty path goes to the first file's first address",
        [&](Aria2Download& d) {
            d.files = {file("10", "", uris({"http://h/pub/a.iso", "http://h/pub/b.iso"})), file("20", "/d/x"),
                       file("30", "", uris({"http://h/pub/c.iso"}))};
        },
        "a.iso");
    add(
        "an address that is a folder gives its name",
        [&](Aria2Download& d) { d.uris = QList<QList<Aria2Uri>>{uris({"ftp://h/pub/dir/"})}; }, "dir");
    // The path is just "/", which has no last component to use as a name.
    add(
        "a bare server address is skipped",
        [&](Aria2Download& d) { d.uris = QList<QList<Aria2Uri>>{uris({"http://h/"})}; }, "Download_2089b05e");
    // The space in the host makes the URL invalid, so the f.iso at its end is not used.
    add(
        "an address that is no URL is skipped",
        [&](Aria2Download& d) { d.uris = QList<QList<Aria2Uri>>{uris({"http://exa mple.com/f.iso"})}; },
        "Download_2089b05e");
    // Only the first group is consulted: later.iso in the second group is not reached, and the
    // name falls to the gid.
    add(
        "an empty first group is skipped",
        [&](Aria2Download& d) {
            d.uris = QList<QList<Aria2Uri>>{{}, uris({"http://h/later.iso"})};
        },
        "Download_2089b05e");
    add(
        "a three-character gid is kept whole", [&](Aria2Download& d) { d.gid = QStringLiteral("abc"); },
        "Download_abc");
    for (const Case& c : cases) {
        EXPECT_EQ(c.download.displayName(), QString::fromUtf8(c.name)) << c.what;
        // What a row keeps of the files gives the same name.
        Aria2Download kept = c.download;
        // Trimming must not change the name. At most two files survive, enough for the largest and
        // the first, and each keeps at most one address, because no rule reads a second.
        kept.files = filesNamingTheTask(kept.files);
        EXPECT_EQ(kept.displayName(), QString::fromUtf8(c.name)) << c.what;
        EXPECT_LE(kept.files.size(), 2) << c.what;
        for (const Aria2File& each : kept.files)
            EXPECT_LE(each.uris ? each.uris->size() : 0, 1) << c.what;
    }

    // The recorded file has an empty path and the task has no top-level list, so the name comes
    // from the first file's address. The size is asserted first because the lines after it index
    // the list.
    const auto recorded = aria2Result<QList<Aria2Download>>(200, recordedPausedTask);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].displayName(), "ubuntu.iso");
    EXPECT_EQ(recorded[0].downloadStatus(), Aria2DownloadStatus::paused);
}

// The comparison is on the encoded text, so key order counts as well as content: jsonrpc, method,
// params, id. Absent parameters are still written as an empty array.
TEST(Aria2Records, RequestEnvelopeKeepsItsOrderAndWritesParametersBare)
{
    EXPECT_EQ(Aria2Request(QStringLiteral("aria2.tellActive"), {}, QStringLiteral("ID")).encoded(),
              R"({"jsonrpc":"2.0","method":"aria2.tellActive","params":[],"id":"ID"})");

    // One value of each accepted kind. The shift gives 1099511627776, too large for 32 bits, so a
    // narrowing conversion would show in the text. The string list, map and nested list must come
    // out as JSON arrays and an object, not as text.
    const QVariantList params{QStringLiteral("token:s"),
                              0,
                              qint64(1) << 40,
                              true,
                              1.5,
                              QStringList{QStringLiteral("http://h/a")},
                              QVariantMap{{QStringLiteral("dir"), QStringLiteral("/d")}},
                              QVariantList{1, QStringLiteral("x")}};
    EXPECT_EQ(Aria2Request(QStringLiteral("m"), params, QStringLiteral("1")).encoded(),
              R"({"jsonrpc":"2.0","method":"m","params":["token:s",0,1099511627776,true,1.5,)"
              R"(["http://h/a"],{"dir":"/d"},[1,"x"]],"id":"1"})");

    // Values without an agreed JSON form are refused instead of being written as null or text.
    // JSON has no infinity, and the byte array sits inside a list to show that the check goes into
    // nested values.
    for (const QVariant& refused : {QVariant(QUrl(QStringLiteral("http://h/"))), QVariant(),
                                    QVariant(std::numeric_limits<double>::infinity()),
                                    QVariant(QVariantList{QVariant(QByteArray("x"))})}) {
        try {
            // The constructor itself must throw, since encoded() is not called. A bad parameter is
            // thus caught where the request is built.
            Aria2Request(QStringLiteral("m"), {refused}, QStringLiteral("1"));
            ADD_FAILURE() << refused.typeName();
        } catch (const Aria2ClientError& error) {
            EXPECT_EQ(error.kind(), Aria2ClientError::Kind::parameterEncoding);
        }
    }
}

TEST(Aria2Records, AnswersDecodeStrictlyAndEncodeBack)
{
    // Carries two things the decoder tolerates: an unknown key, "extra", and an optional key set
    // to null, "info".
    const QByteArray full =
        R"({"jsonrpc":"2.0","id":"x","extra":1,"result":[{"gid":"g","status":"error","totalLength":"1",)"
        R"("completedLength":"0","downloadSpeed":"0","dir":"/d","files":[],"connections":"0",)"
        R"("errorCode":"3","errorMessage":"Resource not found","bittorrent":{"info":null},)"
        R"("uris":[[{"uri":"http://h/f","status":"used"}]]}]})";
    const auto response = decodeAria2Response<QList<Aria2Download>>(full);
    ASSERT_TRUE(response.result);
    ASSERT_EQ(response.result->size(), 1);
    const Aria2Download& download = response.result->front();
    EXPECT_EQ(download.errorCode, "3");
    EXPECT_EQ(download.errorMessage, "Resource not found");
    ASSERT_TRUE(download.bittorrent);
    EXPECT_FALSE(download.bittorrent->info);
    // The output differs from the input in just those two places: "extra" is gone, and the null
    // info is left out, so "bittorrent" becomes an empty object.
    EXPECT_EQ(toJson(response).dump(),
              R"({"jsonrpc":"2.0","id":"x","result":[{"gid":"g","status":"error","totalLength":"1",)"
              R"("completedLength":"0","downloadSpeed":"0","dir":"/d","files":[],"connections":"0",)"
              R"("errorCode":"3","errorMessage":"Resource not found","bittorrent":{},)"
              R"("uris":[[{"uri":"http://h/f","status":"used"}]]}]})");
    // What was written back reads as the same record.
    EXPECT_EQ(decodeAria2Response<QList<Aria2Download>>(QByteArray::fromStdString(toJson(response).dump())),
              response);

    // A differing id is accepted; nothing compares it.
    EXPECT_EQ(aria2Result<QString>(200, R"({"jsonrpc":"2.0","id":"not-mine","result":"gid"})"), "gid");

    // The %1 marks where the connections key goes. This local hides the task() helper for the rest
    // of the test.
    const QByteArray task =
        R"({"gid":"g","status":"active","totalLength":"1","completedLength":"0","downloadSpeed":"0",)"
        R"("dir":"/d","files":[]%1})";
    // The argument is inserted as raw JSON with its leading comma, so an empty string leaves the
    // key out altogether. The detour through QString is for arg(), which QByteArray does not have.
    const auto list = [&](const char* connections) {
        return QByteArray(R"({"jsonrpc":"2.0","id":"1","result":[)") +
               QString::fromLatin1(task).arg(QString::fromLatin1(connections)).toUtf8() + "]}";
    };
    // The control case: the same template with a proper connections text is accepted, so the first
    // three refusals below can come from that key alone.
    ASSERT_NO_THROW(aria2Result<QList<Aria2Download>>(200, list(R"(,"connections":"1")")));
    // Each body has one flaw. The code 4294967296 is 2 to the 32nd, which would turn into 0 if cut
    // to 32 bits, so the decoder has to check the range before converting.
    const QByteArray refused[] = {
        list(""),                                                           // connections missing
        list(R"(,"connections":1)"),                                        // connections numeric
        list(R"(,"connections":null)"),                                     // a required key may not be null
        R"({"jsonrpc":"2.0","result":"g"})",                                // id absent
        R"({"jsonrpc":"2.0","id":null,"result":"g"})",                      // id null
        R"({"jsonrpc":"2.0","id":7,"result":"g"})",                         // id numeric
        R"({"id":"1","result":"g"})",                                       // jsonrpc absent
        R"({"jsonrpc":"2.0","id":"1","result":{"gid":"g"}})",               // result of the wrong type
        R"({"jsonrpc":"2.0","id":"1","error":{"code":"1","message":"m"}})", // code as text
        R"({"jsonrpc":"2.0","id":"1","error":{"code":4294967296,"message":"m"}})", // beyond int
        R"([1])",
        "not json",
    };
    for (const QByteArray& body : refused) {
        try {
            // Picks the expected type by the shape of the result. An array or object is read as a
            // task list, which makes the object the wrong type. The bodies with a text result are
            // read as text, so that the envelope's flaw, not the result, is what gets refused.
            if (body.contains("\"result\":[") || body.contains("\"result\":{"))
                aria2Result<QList<Aria2Download>>(200, body);
            else
                aria2Result<QString>(200, body);
            ADD_FAILURE() << body.constData();
        } catch (const Aria2ClientError& error) {
            EXPECT_EQ(error.kind(), Aria2ClientError::Kind::serialization) << body.constData();
        }
    }
}

// The lists leave the files out; they come apart, one answer a task, an error for a task
// gone. Files that are there are still read strictly.
TEST(Aria2Records, FilesMayBeLeftOutAndComeApart)
{
    // With "files" absent the list is simply empty, and the name falls through to the gid, "g",
    // which is shorter than eight characters and kept whole.
    const auto listed = aria2Result<QList<Aria2Download>>(
        200, R"({"jsonrpc":"2.0","id":"1","result":[{"gid":"g","status":"active","totalLength":"1",)"
             R"("completedLength":"0","downloadSpeed":"0","dir":"/d","connections":"1"}]})");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.front().files.isEmpty());
    EXPECT_EQ(listed.front().displayName(), "Download_g");

    // A successful part is an array wrapping one file list, while a failed one is a bare error
    // object. The first yields one file, the second nullopt, and the third, [[]], an empty list: a
    // task with no files is kept apart from a task that gave no answer.
    const Aria2FilesOfTasks files = aria2Result<Aria2FilesOfTasks>(
        200,
        R"({"jsonrpc":"2.0","id":"1","result":[[[{"index":"1","path":"/d/a.mkv","length":"1",)"
        R"("completedLength":"0","selected":"true"}]],{"code":1,"message":"GID x is not found"},[[]]]})");
    ASSERT_EQ(files.size(), 3);
    ASSERT_TRUE(files[0]);
    EXPECT_EQ(*files[0], QList<Aria2File>{file("1", "/d/a.mkv")});
    EXPECT_FALSE(files[1]);
    EXPECT_EQ(files[2], QList<Aria2File>{});

    // A task's part that cannot be read costs that task its files, and the others nothing.
    const Aria2FilesOfTasks parts = aria2Result<Aria2FilesOfTasks>(
        200, R"({"jsonrpc":"2.0","id":"1","result":[[[{"index":"1"}]],[],"x",[[],[]],[{}],)"
             R"([[{"index":"1","path":"/d/a.mkv","length":"1","completedLength":"0","selected":"true"}]]]})");
    // The first five parts fail in turn by a file lacking its keys, an empty wrapper, a bare
    // string, a wrapper with two lists, and an object where the list belongs. They still hold
    // their places, so a position in the result matches the position in the answer.
    ASSERT_EQ(parts.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(parts[i]) << i;
    EXPECT_EQ(parts[5], QList<Aria2File>{file("1", "/d/a.mkv")});
    // Only the parts asked for are read.
    EXPECT_EQ(
        aria2Result<Aria2FilesOfTasks>(200, R"({"jsonrpc":"2.0","id":"1","result":[[[]],[[]],[[]]]})", 2)
            .size(),
        2);
    // Tolerance stops at the single part: a result that is not an array at all fails the whole
    // answer.
    EXPECT_THROW(aria2Result<Aria2FilesOfTasks>(200, R"({"jsonrpc":"2.0","id":"1","result":{"x":[]}})"),
                 Aria2ClientError);
    // Leaving "files" out is allowed, but a null there is refused, along with the entire list.
    EXPECT_THROW(
        aria2Result<QList<Aria2Download>>(
            200, R"({"jsonrpc":"2.0","id":"1","result":[{"gid":"g","status":"active","totalLength":"1",)"
                 R"("completedLength":"0","downloadSpeed":"0","dir":"/d","connections":"1","files":null}]})"),
        Aria2ClientError);
}

// An error object in the body is reported with its own code and message, even beside a result or
// under HTTP 400. A result that is missing or null gives code -1 and "No result". These arrive as
// DomainError, which callers can show as they stand.
TEST(Aria2Records, ErrorsAndMissingResultsBecomeDomainErrors)
{
    const struct
    {
        int status;
        const char* body;
        int code;
        const char* message;
    } cases[] = {
        {200, R"({"jsonrpc":"2.0","id":"1","error":{"code":1,"message":"Unauthorized"}})", 1, "Unauthorized"},
        {200, R"({"jsonrpc":"2.0","id":"1","result":"g","error":{"code":2,"message":"both"}})", 2, "both"},
        {200, R"({"jsonrpc":"2.0","id":"1"})", -1, "No result"},
        {200, R"({"jsonrpc":"2.0","id":"1","result":null})", -1, "No result"},
        // aria2c's own way: HTTP 400 with the error in the body.
        {400, R"({"id":"1","jsonrpc":"2.0","error":{"code":1,"message":"GID ff is not found"}})", 1,
         "GID ff is not found"},
    };
    for (const auto& c : cases) {
        try {
            aria2Result<QString>(c.status, c.body);
            ADD_FAILURE() << c.body;
        } catch (const DomainError& error) {
            EXPECT_EQ(error.domain(), "Aria2Error");
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.localizedDescription(), QString::fromLatin1(c.message));
        }
    }

    // Any other refused status fails validation, naming the status.
    for (const auto& [status, body] :
         {std::pair{500, "<html>oops</html>"}, std::pair{400, R"({"error":"x"})"}, std::pair{302, ""}}) {
        // The 400 body has an "error" that is text, not an object with code and message, so it
        // does not count as an aria2 error and the HTTP status decides.
        try {
            aria2Result<QString>(status, body);
            ADD_FAILURE() << status;
        } catch (const Aria2ClientError& error) {
            EXPECT_EQ(error.kind(), Aria2ClientError::Kind::unacceptableStatus);
            EXPECT_EQ(error.statusCode(), status);
            // Looks for the number alone, so the check holds whatever language the message is in.
            EXPECT_TRUE(error.localizedDescription().contains(QString::number(status)));
        }
    }
}

} // namespace
} // namespace orvane
