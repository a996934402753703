// Playlist texts and bodies to channel records, and the failures they give.

#include "iptv/M3UParser.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <string>

using namespace orvane;
using namespace std::string_literals;

namespace {

using Text = std::optional<QString>;

M3UChannel entry(QString name, QString streamUrl, Text logo = {}, Text group = {}, Text tvgId = {},
                 Text tvgName = {})
{
    return M3UChannel{
        .name = std::move(name),
        .streamUrl = std::move(streamUrl),
        .logoUrl = std::move(logo),
        .category = group,
        .tvgId = std::move(tvgId),
        .tvgName = std::move(tvgName),
        .groupTitle = group,
    };
}

std::optional<M3UParserError> failureOf(const QString& text)
{
    try {
        M3UParser::parseContent(text);
    } catch (const M3UParserError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(M3UParser, PairsEachInfoLineWithTheAddressAfterIt)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    struct Row
    {
        const char* what;
        const char* text;
        QList<M3UChannel> channels;
    };
    const Row rows[] = {
        {"name after the last comma, comma inside a value",
         "#EXTM3U\n#EXTINF:-1 tvg-id=\"a\" group-title=\"News, Live\",BBC One\nhttp://127.0.0.1/bbc\n",
         {entry("BBC One", "http://127.0.0.1/bbc", {}, "News, Live", "a")}},
        {"a comma in the title",
         "#EXTINF:-1,Sport, HD\nhttp://127.0.0.1/s",
         {entry("HD", "http://127.0.0.1/s")}},
        {"no comma",
         "#EXTINF:-1 tvg-name=\"x\"\nhttp://127.0.0.1/s",
         {entry("Unknown Channel", "http://127.0.0.1/s", {}, {}, {}, "x")}},
        {"ends in a comma", "#EXTINF:-1,\nhttp://127.0.0.1/s", {entry("", "http://127.0.0.1/s")}},
        {"the later of two info lines",
         "#EXTINF:-1,First\n#EXTINF:-1,Second\nhttp://127.0.0.1/s",
         {entry("Second", "http://127.0.0.1/s")}},
        {"option lines between",
         "#EXTINF:-1,Kept\n#EXTVLCOPT:http-user-agent=x\n#EXTGRP:g\nhttp://127.0.0.1/s",
         {entry("Kept", "http://127.0.0.1/s")}},
        {"addresses alone",
         "#EXTM3U\nhttp://127.0.0.1:8080/live/one.ts\nhttp://example.test/\nhttps://host.test",
         {entry("one.ts", "http://127.0.0.1:8080/live/one.ts"), entry("example.test", "http://example.test/"),
          entry("host.test", "https://host.test")}},
        {"an address alone whose path decodes to spaces or breaks",
         "#EXTM3U\na0 #frag\nhttp://127.0.0.1/x/%20b%0Ac%20\nhttp://example.test/%0A",
         {entry("a0", "a0 #frag"), entry("b c", "http://127.0.0.1/x/%20b%0Ac%20"),
          entry("example.test", "http://example.test/%0A")}},
        {"a trailing info line",
         "#EXTM3U\n#EXTINF:-1,A\nhttp://127.0.0.1/a\n#EXTINF:-1,B",
         {entry("A", "http://127.0.0.1/a")}},
        {"an unclosed value runs to the end",
         "#EXTINF:-1 group-title=\"G\",Name tvg-logo=\"http://127.0.0.1/l.png\nhttp://127.0.0.1/s",
         {entry("Name tvg-logo=\"http://127.0.0.1/l.png", "http://127.0.0.1/s", "http://127.0.0.1/l.png",
                "G")}},
        {"header only", "#EXTM3U", {}},
        {"CR LF",
         "#EXTM3U\r\n#EXTINF:-1 tvg-id=\"id\",A\r\nhttp://127.0.0.1/a\r\n",
         {entry("A", "http://127.0.0.1/a", {}, {}, "id")}},
        {"other schemes and relative paths as written",
         "#EXTINF:-1,R\nrtmp://127.0.0.1/live/x\n#EXTINF:-1,U\nudp://@239.0.0.1:1234\n#EXTINF:-1,P\nlive/"
         "p.ts",
         {entry("R", "rtmp://127.0.0.1/live/x"), entry("U", "udp://@239.0.0.1:1234"),
          entry("P", "live/p.ts")}},
        {"Unicode line breaks and spaces",
         "#EXTM3U\u2028#EXTINF:-1,\u3000Name\u00a0\u2029 http://127.0.0.1/a \u0085#EXTINF:-1,B\x0b"
         "http://127.0.0.1/b\x0c",
         {entry("Name", "http://127.0.0.1/a"), entry("B", "http://127.0.0.1/b")}},
        {"last duplicate wins, keys are exact",
         "#EXTINF:-1 tvg-id=\"1\" tvg-id=\"2\" TVG-ID=\"3\" tvg-name=\"n\",A\nhttp://127.0.0.1/a",
         {entry("A", "http://127.0.0.1/a", {}, {}, "2", "n")}},
        {"hyphenated and non-ASCII keys",
         "#EXTINF:-1 x-tvg-id=\"no\" tvg--id=\"no\" 频道-tvg-name=\"no\" tvg-logo=\"L\" "
         "é-x=\"1\",A\nhttp://127.0.0.1/a",
         {entry("A", "http://127.0.0.1/a", "L")}},
        {"a key glued to the previous value",
         "#EXTINF:-1 group-title=\"G\"tvg-id=\"i\" a=\"tvg-name=\"n\",A\nhttp://127.0.0.1/a",
         {entry("A", "http://127.0.0.1/a", {}, "G", "i")}},
        {"one byte-order mark at the start of a text is dropped, others kept",
         "#EXTM3U\n#EXTINF:-1 tvg-id=\"\xEF\xBB\xBF\xEF\xBB\xBFi\" "
         "tvg-logo=\"\xEF\xBB\xBFL\",\xEF\xBB\xBFN\xEF\xBB\xBF"
         "ame\nhttp://127.0.0.1/a",
         {entry(QStringLiteral("N\uFEFFame"), "http://127.0.0.1/a", "L", {}, QStringLiteral("\uFEFFi"))}},
        {"byte-order marks opening a line or name read as nothing",
         "#EXTM3U\n\xEF\xBB\xBF\xEF\xBB\xBF\n#EXTINF:-1, \xEF\xBB\xBF N\n\xEF\xBB\xBF http://127.0.0.1/a\n"
         "\xEF\xBB\xBF#EXTINF:-1,B\nhttp://127.0.0.1/b\n\xEF\xBB\xBF",
         {entry("N", "http://127.0.0.1/a"), entry("B", "http://127.0.0.1/b")}},
        {"texts that overlap in the line, longer than the playlist together",
         "#EXTINF:-1,tvg-id=\"0123456789012345678901234567890123456789012345678901234567890123456789\"x\n"
         "http://127.0.0.1/a",
         {entry("tvg-id=\"0123456789012345678901234567890123456789012345678901234567890123456789\"x",
                "http://127.0.0.1/a", {}, {},
                "0123456789012345678901234567890123456789012345678901234567890123456789")}},
        {"an equals sign and quote without a key open no value",
         "#EXTINF:-1 =\"tvg-id=\"i\" x =\"tvg-logo=\"L\",A\nhttp://127.0.0.1/a",
         {entry("A", "http://127.0.0.1/a", "L", {}, "i")}},
        {"a key starts after two hyphens",
         "#EXTINF:-1 x--tvg-id=\"i\",A\nhttp://127.0.0.1/a",
         {entry("A", "http://127.0.0.1/a", {}, {}, "i")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(M3UParser::parseContent(QString::fromUtf8(row.text)), row.channels);
    }
}

TEST(M3UParser, RefusesTextsThatAreNoPlaylist)
{
    const std::pair<const char*, M3UParserError::Case> rows[] = {
        {"", M3UParserError::Case::emptyContent},
        {" \n\r\n\t \u2028 ", M3UParserError::Case::emptyContent},
        {"http://127.0.0.1/a\nhttp://127.0.0.1/b", M3UParserError::Case::invalidFormat},
        {"x\n#EXTM3U\nhttp://127.0.0.1/a", M3UParserError::Case::invalidFormat},
        {"#extm3u\nhttp://127.0.0.1/a", M3UParserError::Case::invalidFormat},
    };
    for (const auto& [text, kind] : rows) {
        const auto error = failureOf(QString::fromUtf8(text));
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->kind(), kind) << text;
    }
    // An "#EXTINF" line anywhere is enough without the header.
    EXPECT_EQ(M3UParser::parseContent("x\n#EXTINF:-1,A\nhttp://127.0.0.1/a").size(), 2);
}

TEST(M3UParser, BodiesAreDecodedByDeclaredCharsetThenUtf8ThenLatin1)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const QString playlist =
        QStringLiteral("#EXTM3U\n#EXTINF:-1 group-title=\"新闻\",中央一台 Café\nhttp://127.0.0.1/a\n");
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray gbkBytes = gbk.encode(playlist);
    const QByteArray latin1 = QByteArray("#EXTM3U\n#EXTINF:-1,Caf\xE9 Cr\xE8me\nhttp://127.0.0.1/a\n");

    struct Row
    {
        const char* what;
        QByteArray body;
        QByteArray charset;
        QString name;
    };
    const Row rows[] = {
        {"UTF-8", playlist.toUtf8(), "", "中央一台 Café"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + playlist.toUtf8(), "", "中央一台 Café"},
        {"declared UTF-8", playlist.toUtf8(), "utf-8", "中央一台 Café"},
        {"declared GBK", gbkBytes, "GBK", "中央一台 Café"},
        {"declared but not what the bytes are", latin1, "UTF-8", "Café Crème"},
        {"Latin-1", latin1, "", "Café Crème"},
        {"invalid UTF-8 reads as Latin-1", QByteArray("#EXTM3U\n#EXTINF:-1,\xC3\x28x\nhttp://127.0.0.1/a"),
         "", QString::fromLatin1("\xC3(x")},
        {"an unknown charset name", playlist.toUtf8(), "x-no-such-charset", "中央一台 Café"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QList<M3UChannel> channels = M3UParser::parseBody(row.body, row.charset);
        ASSERT_EQ(channels.size(), 1);
        EXPECT_EQ(channels.first().name, row.name);
        EXPECT_EQ(channels.first().streamUrl, "http://127.0.0.1/a");
    }
    EXPECT_EQ(M3UParser::parseBody(gbkBytes, "gbk").first().category, "新闻");
}

// A Latin-1 label says nothing the bytes cannot: read as Latin-1, byte 0x85 (in 光 关 入, or
// "…" of Windows-1252) was U+0085, a line break, and split its line.
TEST(M3UParser, ALatin1LabelNeverSplitsALine)
{
    const QStringList names{"光明频道", "公共频道", "关注新闻", "六台",
                            "入门频道", "共享频道", "兴趣频道", "BBC One"};
    QByteArray utf8 = "#EXTM3U\n";
    for (qsizetype i = 0; i < names.size(); ++i)
        utf8 += "#EXTINF:-1 group-title=\"新闻\"," + names[i].toUtf8() + "\nhttp://127.0.0.1/live/" +
                QByteArray::number(i) + ".ts\n";
    ASSERT_TRUE(QByteArrayView(utf8).isValidUtf8());
    // Windows-1252 bytes: "…" is 0x85, "é" 0xE9.
    const QByteArray windows1252 = "#EXTM3U\n#EXTINF:-1,Caf\xE9 \x85 Cr\xE8me\nhttp://127.0.0.1/a\n"
                                   "#EXTINF:-1,M\xFCnchen\nhttp://127.0.0.1/b\n";

    for (const QByteArray label : {"ISO-8859-1", "iso8859-1", "latin1", "windows-1252", "CP1252"}) {
        SCOPED_TRACE(label.toStdString());
        const QList<M3UChannel> channels = M3UParser::parseBody(utf8, label);
        ASSERT_EQ(channels.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_EQ(channels[i].name, names[i]);
            EXPECT_EQ(channels[i].category, "新闻");
            EXPECT_EQ(channels[i].streamUrl, QStringLiteral("http://127.0.0.1/live/%1.ts").arg(i));
        }
        const QList<M3UChannel> western = M3UParser::parseBody(windows1252, label);
        ASSERT_EQ(western.size(), 2);
        EXPECT_EQ(western[0].name, QStringLiteral("Café … Crème"));
        EXPECT_EQ(western[0].streamUrl, "http://127.0.0.1/a");
        EXPECT_EQ(western[1].name, QStringLiteral("München"));
    }
}

TEST(M3UParser, RecordsBecomeNewUnstoredChannels)
{
    const M3UChannel record = entry("A", "http://127.0.0.1/a", "L", "G", "i", "n");
    const auto first = record.toIPTVChannel();
    const auto second = record.toIPTVChannel();
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->persistentId(), 0);
    EXPECT_FALSE(first->dataSource());
    EXPECT_EQ(first->name, "A");
    EXPECT_EQ(first->streamUrl, "http://127.0.0.1/a");
    EXPECT_EQ(first->logoUrl, "L");
    EXPECT_EQ(first->category, "G");
    EXPECT_EQ(first->groupTitle, "G");
    EXPECT_EQ(first->tvgId, "i");
    EXPECT_EQ(first->tvgName, "n");
}

TEST(M3UParser, OneBrokenLineFallsBackAloneAndTheOthersReadAsWritten)
{
    // Names and groups as real lists have them; the second name loses a byte of its "è", so
    // the body as a whole is no UTF-8.
    const QStringList names{"中央电视台综合频道", "Café Crème",   "Ελληνική Τηλεόραση", "日本テレビ",
                            "München TV",         "Ñandú Música", "凤凰卫视中文台",     "BBC One"};
    const QStringList groups{"新闻",     "Variétés", "Ειδήσεις", "ニュース",
                             "Regional", "Música",   "新闻",     "News"};
    QByteArray body = "#EXTM3U\n";
    for (qsizetype i = 0; i < names.size(); ++i)
        body += "#EXTINF:-1 tvg-id=\"" + QByteArray::number(i) + "\" group-title=\"" + groups[i].toUtf8() +
                "\"," + names[i].toUtf8() + "\nhttp://127.0.0.1/live/" + QByteArray::number(i) + ".ts\n";
    const QByteArray broken = "Caf\xC3\xA9 Cr\xC3me";
    body.replace(names[1].toUtf8(), broken);
    ASSERT_FALSE(QByteArrayView(body).isValidUtf8());

    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QString gbkText =
        QStringLiteral("#EXTM3U\n#EXTINF:-1 group-title=\"新闻\",中央一台\nhttp://127.0.0.1/1\n"
                       "#EXTINF:-1,Z\uFFFD\nhttp://127.0.0.1/2\n"
                       "#EXTINF:-1 group-title=\"体育\",体育频道\nhttp://127.0.0.1/3\n");
    // A GBK lead byte cut off by the end of its line: no GBK (and no UTF-8) reads that line.
    QByteArray gbkBody = gbk.encode(QString(gbkText).replace(QChar(0xFFFD), QStringLiteral("~")));
    gbkBody.replace("~", "\x81");

    for (const QByteArray& charset : {QByteArray(), QByteArray("utf-8")}) {
        SCOPED_TRACE(charset.toStdString());
        const QList<M3UChannel> channels = M3UParser::parseBody(body, charset);
        ASSERT_EQ(channels.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Only the broken line, its name and its group, falls back (to Windows-1252, which
            // reads these bytes as Latin-1 does).
            EXPECT_EQ(channels[i].name, i == 1 ? QString::fromLatin1(broken) : names[i]);
            EXPECT_EQ(channels[i].category, i == 1 ? QString::fromLatin1(groups[i].toUtf8()) : groups[i]);
            EXPECT_EQ(channels[i].tvgId, QString::number(i));
            EXPECT_EQ(channels[i].streamUrl, QStringLiteral("http://127.0.0.1/live/%1.ts").arg(i));
        }
    }

    const QList<M3UChannel> gbkChannels = M3UParser::parseBody(gbkBody, "GBK");
    ASSERT_EQ(gbkChannels.size(), 3);
    EXPECT_EQ(gbkChannels[0].name, "中央一台");
    EXPECT_EQ(gbkChannels[0].category, "新闻");
    // As Windows-1252, which leaves the byte unused: a blank, trimmed off the name.
    EXPECT_EQ(gbkChannels[1].name, "Z");
    EXPECT_EQ(gbkChannels[2].name, "体育频道");
    EXPECT_EQ(gbkChannels[2].category, "体育");

    // A list written in Latin-1 throughout, and one whose lines mix the two.
    const QByteArray latin1 = "#EXTM3U\n#EXTINF:-1 group-title=\"Vari\xE9t\xE9s\",Caf\xE9 Cr\xE8me\n"
                              "http://127.0.0.1/a\n#EXTINF:-1,M\xFCnchen\nhttp://127.0.0.1/b\n";
    const QList<M3UChannel> latin = M3UParser::parseBody(latin1);
    ASSERT_EQ(latin.size(), 2);
    EXPECT_EQ(latin[0].name, "Café Crème");
    EXPECT_EQ(latin[0].category, "Variétés");
    EXPECT_EQ(latin[1].name, "München");
    const QList<M3UChannel> mixed = M3UParser::parseBody(
        "#EXTINF:-1,Caf\xE9\nhttp://127.0.0.1/a\n#EXTINF:-1,Café 中文\nhttp://127.0.0.1/b\n");
    ASSERT_EQ(mixed.size(), 2);
    EXPECT_EQ(mixed[0].name, "Café");
    EXPECT_EQ(mixed[1].name, "Café 中文");
}

// Byte 0x85 is the second byte of many CJK characters in UTF-8. A line read as Latin-1 made
// U+0085 of it, a line break: the info line split, its tail became an "address" of control
// characters, and the real address a channel of its own.
TEST(M3UParser, ALineThatFallsBackStaysOneLine)
{
    const QStringList names{"光明频道", "公共频道", "关注新闻", "六台", "入门频道", "共享频道", "兴趣频道"};
    QByteArray body = "#EXTM3U\n";
    for (qsizetype i = 0; i < names.size(); ++i)
        body += "#EXTINF:-1 group-title=\"新闻\"," + names[i].toUtf8() + "\nhttp://127.0.0.1/live/" +
                QByteArray::number(i) + ".ts\n";
    // 关 (E5 85 B3) of the third name loses its first byte: 0x85 follows a broken byte.
    const QByteArray whole = QStringLiteral("关").toUtf8();
    ASSERT_EQ(whole, "\xE5\x85\xB3");
    body.replace(whole + QStringLiteral("注").toUtf8(), "\xFF\x85\xB3" + QStringLiteral("注").toUtf8());
    ASSERT_FALSE(QByteArrayView(body).isValidUtf8());

    const QList<M3UChannel> channels = M3UParser::parseBody(body);
    ASSERT_EQ(channels.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(channels[i].streamUrl, QStringLiteral("http://127.0.0.1/live/%1.ts").arg(i));
        if (i != 2) {
            EXPECT_EQ(channels[i].name, names[i]);
            EXPECT_EQ(channels[i].category, "新闻");
        }
    }
    // The broken line reads as Windows-1252 throughout: 0x85 is "…", no control is left.
    const QString fallen = channels[2].name;
    EXPECT_TRUE(fallen.startsWith(QStringLiteral("ÿ…³"))) << fallen.toStdString();
    EXPECT_FALSE(std::any_of(fallen.begin(), fallen.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    })) << fallen.toStdString();

    // No address keeps a control character: such an address leaves its channel out with its
    // info line, as a cut one does.
    const QList<M3UChannel> addresses = M3UParser::parseBody(QByteArray::fromStdString(
        "#EXTM3U\n#EXTINF:-1,C0\nhttp://127.0.0.1/a\x01"
        "b\n#EXTINF:-1,C1\nhttp://127.0.0.1/\xC2\x9F"
        "c\n"
        "#EXTINF:-1,DEL\nhttp://127.0.0.1/d\x7F\n#EXTINF:-1,Tab\nhttp://127.0.0.1/e\tf\n"
        "http://127.0.0.1/\x1B[31m\n#EXTINF:-1,Kept\nhttp://127.0.0.1/kept\n"s));
    ASSERT_EQ(addresses.size(), 1);
    EXPECT_EQ(addresses[0].name, "Kept");
    EXPECT_EQ(addresses[0].streamUrl, "http://127.0.0.1/kept");
}

TEST(M3UParser, LongFieldsAreCutAndControlCharactersDropped)
{
    const qsizetype bound = M3UParser::maxFieldSize;
    // Two ASCII letters, then three-byte characters: the bound falls inside one of them.
    const QString longName = QStringLiteral("xy") + QString(2000, QChar(0x4E2D));
    const QString cutName = QStringLiteral("xy") + QString((bound - 2) / 3, QChar(0x4E2D));
    ASSERT_LT(cutName.toUtf8().size(), bound);
    const QByteArray longLogo = "http://127.0.0.1/" + QByteArray(2 * bound, 'l');
    const QByteArray longAddress = "http://127.0.0.1/" + QByteArray(bound, 'a');
    const QByteArray boundAddress = "http://127.0.0.1/" + QByteArray(bound - 17, 'b');
    ASSERT_EQ(boundAddress.size(), bound);

    // NUL, ESC, BEL, DEL and C1 (U+009B) go; a tab stays; U+0085 ends the line.
    const QByteArray hostile = QByteArray::fromStdString(
        "#EXTINF:-1 group-title=\"Ne\x07ws\x1b\" tvg-name=\"\x01Guide\",\x1b[31mBBC\x00 One\x7f\xC2\x9B\tHD\xC2\x85\n"s
        "http://127.0.0.1/3\n"
        "#EXTINF:-1 tvg-name=\"\x1b\",\x01 \x02\nhttp://127.0.0.1/4\n"
        "http://127.0.0.1/%1B%00x%C2%9Fy\n"s);
    const QByteArray body = "#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + longLogo + "\" group-title=\"" +
                            QByteArray(bound + 10, 'g') + "\"," + longName.toUtf8() +
                            "\nhttp://127.0.0.1/1\n#EXTINF:-1,Too far\n" + longAddress +
                            "\nhttp://127.0.0.1/2\n#EXTINF:-1,At the bound\n" + boundAddress + "\n" + hostile;
    const QList<M3UChannel> channels = M3UParser::parseBody(body);
    ASSERT_EQ(channels.size(), 6);

    EXPECT_EQ(channels[0].name, cutName);
    EXPECT_EQ(channels[0].category, QString(bound, QLatin1Char('g')));
    EXPECT_EQ(channels[0].logoUrl, QString::fromLatin1(longLogo.first(bound)));
    // The over-long address takes its info line with it; the address after it stands alone.
    EXPECT_EQ(channels[1].name, "2");
    EXPECT_EQ(channels[1].streamUrl, "http://127.0.0.1/2");
    EXPECT_EQ(channels[2].name, "At the bound");
    EXPECT_EQ(channels[2].streamUrl, QString::fromLatin1(boundAddress));
    EXPECT_EQ(channels[3].name, "[31mBBC One\tHD");
    EXPECT_EQ(channels[3].category, "News");
    EXPECT_EQ(channels[3].groupTitle, "News");
    EXPECT_EQ(channels[3].tvgName, "Guide");
    EXPECT_EQ(channels[4].name, "");
    EXPECT_EQ(channels[4].tvgName, "");
    EXPECT_EQ(channels[5].name, "xy");

    // A text reads as its UTF-8 body does.
    EXPECT_EQ(M3UParser::parseContent(QString::fromUtf8(body)), channels);
}

// A body that its declared charset reads only line by line (ISO-8859-7 leaves 0xD2 unused): a
// line break a decoding made (0x85 is U+0085 there) ends no line either.
TEST(M3UParser, ALineBreakADecodingMadeEndsNoLine)
{
    QStringEncoder greek("ISO-8859-7");
    ASSERT_TRUE(greek.isValid());
    const QByteArray body = "#EXTM3U\n#EXTINF:-1 group-title=\"" + greek.encode(QStringLiteral("Ειδήσεις")) +
                            "\"," + greek.encode(QStringLiteral("Ελληνική")) + "\x85" +
                            greek.encode(QStringLiteral("Τηλεόραση")) +
                            "\nhttp://127.0.0.1/a\n#EXTINF:-1,A\xD2"
                            "B\nhttp://127.0.0.1/b\n";
    ASSERT_FALSE(QByteArrayView(body).isValidUtf8());
    const QList<M3UChannel> channels = M3UParser::parseBody(body, "ISO-8859-7");
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].name, QStringLiteral("ΕλληνικήΤηλεόραση"));
    EXPECT_EQ(channels[0].category, QStringLiteral("Ειδήσεις"));
    EXPECT_EQ(channels[0].streamUrl, "http://127.0.0.1/a");
    // The line no charset reads, as Windows-1252 reads it.
    EXPECT_EQ(channels[1].name, QStringLiteral("AÒB"));
    EXPECT_EQ(channels[1].streamUrl, "http://127.0.0.1/b");
}

// A body read line by line keeps a line that is valid UTF-8 as it is written, so that line
// ends at the breaks UTF-8 writes, as in a body that is UTF-8 throughout. A separator that a
// decoding made stays in its line: no address holds one (its channel is left out, as with a
// control character) and a shown text loses it, so each is one line.
TEST(M3UParser, AnAddressAndAShownTextAreOneLineHoweverTheBodyWasRead)
{
    const QByteArray written = "#EXTM3U\n#EXTINF:-1,A\u2028http://127.0.0.1/a\u2029#EXTINF:-1,B\u0085"
                               "http://127.0.0.1/b\u2028c\n#EXTINF:-1,Caf\xE9\nhttp://127.0.0.1/z\n";
    ASSERT_FALSE(QByteArrayView(written).isValidUtf8());
    for (const QByteArray& charset : {QByteArray(), QByteArray("utf-8")}) {
        SCOPED_TRACE("written breaks, charset \"" + charset.toStdString() + "\"");
        EXPECT_EQ(M3UParser::parseBody(written, charset),
                  (QList<M3UChannel>{entry("A", "http://127.0.0.1/a"), entry("B", "http://127.0.0.1/b"),
                                     entry("c", "c"), entry("Café", "http://127.0.0.1/z")}));
    }

    const QString decoded = QStringLiteral(
        "#EXTM3U\n#EXTINF:-1 group-title=\"体育\u2029\" tvg-name=\"央视\u2028五套\",新闻\u2028频道\n"
        "http://127.0.0.1/a\n#EXTINF:-1,Split\nhttp://127.0.0.1/b\u2028c\n"
        "#EXTINF:-1,Trimmed\nhttp://127.0.0.1/t\u2029\n#EXTINF:-1,\u2028\nhttp://127.0.0.1/e\n");
    const QList<M3UChannel> expected{entry("新闻频道", "http://127.0.0.1/a", {}, "体育", {}, "央视五套"),
                                     entry("Trimmed", "http://127.0.0.1/t"), entry("", "http://127.0.0.1/e")};
    for (const char* charset : {"GB18030", "UTF-16LE"}) {
        SCOPED_TRACE(charset);
        QStringEncoder encoder(charset);
        ASSERT_TRUE(encoder.isValid());
        const QByteArray body = encoder.encode(decoded);
        EXPECT_EQ(M3UParser::parseBody(body, charset), expected);
    }
}
