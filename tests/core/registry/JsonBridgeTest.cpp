/*
 * Checks the conversion between C++ values and JSON: which values count as codable, what the
 * writing functions produce and what parse accepts. The sample records have both conversion
 * functions, one of them or neither, which decides how far each can go. The tables store lambdas,
 * so each row can call the templates with a type of its own. Failures come back as an empty
 * optional, and a log sink per row shows whether the failure was also reported.
 */
#include "core/registry/JsonBridge.h"
#include "core/platform/Log.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>
#include <limits>

using namespace orvane;
using nlohmann::ordered_json;

namespace records {

// A codable record with one required and two optional fields.
struct Site
{
    std::string name;
    std::optional<std::string> url;
    std::optional<int> port;
};

// nlohmann finds this function through the argument's namespace, so it must stay in the same
// namespace as Site. ordered_json keeps insertion order, so the order of these statements is the
// order in the output. An empty optional writes no key at all, not a null.
void to_json(ordered_json& json, const Site& site)
{
    json["name"] = site.name;
    if (site.url)
        json["url"] = *site.url;
    if (site.port)
        json["port"] = *site.port;
}

void from_json(const ordered_json& json, Site& site)
{
    // at() throws if the key is missing and get_to() if the type is wrong. This is what makes the
    // name a required field.
    json.at("name").get_to(site.name);
    // A missing key and a null are treated alike and leave the optional untouched. Any other value
    // that is not a string still throws.
    if (const auto url = json.find("url"); url != json.end() && !url->is_null())
        site.url = url->get<std::string>();
    if (const auto port = json.find("port"); port != json.end() && !port->is_null())
        site.port = port->get<int>();
}

// Has only the writing function, so it is neither codable nor readable by parse.
struct EncodeOnly
{
    int value = 0;
};

void to_json(ordered_json& json, const EncodeOnly& record)
{
    json["value"] = record.value;
}

// Has only the reading function, which is enough for parse but not for being codable.
struct DecodeOnly
{
    int value = 0;
};

void from_json(const ordered_json& json, DecodeOnly& record)
{
    json.at("value").get_to(record.value);
}

// Has no conversion in either direction, so checks, writing and reading must all turn it down.
struct Plain
{};

} // namespace records

using records::DecodeOnly;
using records::EncodeOnly;
using records::Plain;
using records::Site;

namespace {

// Has every field set, so its JSON shows all three keys. At namespace scope it can be used by the
// tables' lambdas without a capture.
const Site home{"home", "http://10.0.0.2", 8096};

} // namespace

TEST(JsonBridge, IsCodableTable)
{
    struct Case
    {
        const char* name;
        // isCodable is called with a different type in nearly every row; the wrapper gives the
        // rows one common type.
        std::function<bool()> isCodable;
        bool expected;
    };
    // An array is judged by its first element, and an empty one is not codable. Nested arrays
    // follow the same rule: {{}, {home}} is answered by the empty inner array and gives false,
    // {{home}, {}} gives true. A dictionary passes unless one of its array values fails.
    const Case cases[] = {
        {"a codable record", [] { return isCodable(home); }, true},
        {"a record that only encodes", [] { return isCodable(EncodeOnly{}); }, false},
        {"a record that only decodes", [] { return isCodable(DecodeOnly{}); }, false},
        {"a plain object", [] { return isCodable(Plain{}); }, false},
        {"an empty array", [] { return isCodable(std::vector<Site>{}); }, false},
        {"an empty QVariantList", [] { return isCodable(QVariantList{}); }, false},
        {"an array of records", [] { return isCodable(std::vector<Site>{home}); }, true},
        {"an array of plain objects", [] { return isCodable(std::vector<Plain>{Plain{}}); }, false},
        {"an array answered by its inner empty array",
         [] {
             return isCodable(std::vector<std::vector<Site>>{{}, {home}});
         },
         false},
        {"an array answered by its inner array",
         [] {
             return isCodable(std::vector<std::vector<Site>>{{home}, {}});
         },
         true},
        {"only the first element is looked at",
         [] {
             // A QDateTime is not codable but stands second here, so it goes unseen. The next row
             // swaps the two and fails.
             return isCodable(QVariantList{"text", QVariant::fromValue(QDateTime())});
         },
         true},
        {"a first element that is not codable",
         [] {
             return isCodable(QVariantList{QVariant::fromValue(QDateTime()), "text"});
         },
         false},
        {"an empty dictionary", [] { return isCodable(QVariantMap{}); }, true},
        {"a dictionary without array values is not inspected",
         [] {
             // Plain is not codable itself, yet the dictionary passes because its value is not an
             // array.
             return isCodable(std::map<std::string, Plain>{{"a", Plain{}}});
         },
         true},
        {"a dictionary with one array value that is not codable",
         [] {
             return isCodable(std::map<QString, std::vector<Plain>>{{"a", {}}, {"b", {Plain{}}}});
         },
         false},
        {"a QVariantMap with an array value that is not codable",
         [] {
             return isCodable(
                 QVariantMap{{"ok", 1}, {"list", QVariantList{QVariant::fromValue(QDateTime())}}});
         },
         false},
        {"a QVariantMap with arrays of plain values",
         [] {
             return isCodable(QVariantMap{{"list", QVariantList{1, 2}}, {"names", QStringList{"a"}}});
         },
         true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.isCodable(), test.expected) << test.name;

    // Asks about the type without a value. Both conversion functions are needed for a yes.
    EXPECT_TRUE(isCodableType<Site>());
    EXPECT_FALSE(isCodableType<EncodeOnly>());
    EXPECT_FALSE(isCodableType<DecodeOnly>());
    EXPECT_FALSE(isCodableType<Plain>());
}

TEST(JsonBridge, WritingTable)
{
    struct Case
    {
        const char* name;
        std::function<std::optional<QByteArray>()> jsonData;
        std::optional<QByteArray> expected;
        // A fragment of the one expected log line; empty when nothing may be logged.
        QString logged;
    };
    // Rows that expect std::nullopt differ in whether the failure is logged. Containers report
    // what could not be written, while records that are not codable or fail during writing give
    // nothing silently.
    const Case cases[] = {
        {"a record, fields in declaration order", [] { return jsonData(home); },
         R"({"name":"home","url":"http://10.0.0.2","port":8096})", ""},
        {"a field that holds nothing is left out",
         [] {
             return jsonData(Site{"home", std::nullopt, 8096});
         },
         R"({"name":"home","port":8096})", ""},
        {"a dictionary of strings and numbers is compact",
         [] {
             // QVariantMap sorts its keys, so b, a, c come out as a, b, c, unlike a record's
             // fields. The invalid QVariant in the list becomes null.
             return jsonData(QVariantMap{{"b", 1.5}, {"a", "x"}, {"c", QVariantList{true, QVariant()}}});
         },
         R"({"a":"x","b":1.5,"c":[true,null]})", ""},
        {"a std::map",
         [] {
             return jsonData(std::map<std::string, int>{{"k", 2}});
         },
         R"({"k":2})", ""},
        {"an array of records is not plain JSON", [] { return jsonData(std::vector<Site>{home}); },
         std::nullopt, "failed to serialize vector<Site> of 1: Site at /0"},
        {"a value plain JSON cannot hold",
         [] {
             // The log line names the container's type and size, then the type of the offending
             // value and its path, here /when.
             return jsonData(QVariantMap{{"when", QDateTime::fromSecsSinceEpoch(0)}});
         },
         std::nullopt, "failed to serialize QMap<QString, QVariant> of 1: QDateTime at /when"},
        {"a number JSON cannot hold",
         [] {
             // The NaN is the second of two elements, so the line says "of 2" and gives the index
             // in the path as /1.
             return jsonData(std::vector<double>{1.0, std::numeric_limits<double>::quiet_NaN()});
         },
         std::nullopt, "failed to serialize vector<double> of 2: non-finite number at /1"},
        {"keys that are not text",
         [] {
             return jsonData(std::map<int, int>{{1, 2}});
         },
         std::nullopt, "failed to serialize map<int, int> of 1: key of type int"},
        {"text that is not UTF-8", [] { return jsonData(std::vector<std::string>{"\xff"}); }, std::nullopt,
         "failed to serialize"},
        {"a record that is not codable", [] { return jsonData(Plain{}); }, std::nullopt, ""},
        {"a record that only encodes", [] { return jsonData(EncodeOnly{3}); }, std::nullopt, ""},
        {"a record whose writing fails",
         [] {
             // The byte 0xFF cannot occur in UTF-8, so writing the name fails although Site is
             // codable. The same text in a vector, some rows above, is logged; here it is not.
             return jsonData(Site{"\xff", std::nullopt, std::nullopt});
         },
         std::nullopt, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The sink must exist before the lambda runs, because the conversion and its logging
        // happen only when test.jsonData() is called.
        log::CaptureSink sink;
        const std::optional<QByteArray> data = test.jsonData();
        EXPECT_EQ(data, test.expected);
        if (test.logged.isEmpty()) {
            EXPECT_TRUE(sink.entries().isEmpty()) << sink.entries().join('\n').toStdString();
        } else {
            // Fatal, because first() on an empty list is not allowed.
            ASSERT_EQ(sink.entries().size(), 1);
            EXPECT_TRUE(sink.entries().first().contains("[jsonData()]:"))
                << sink.entries().first().toStdString();
            EXPECT_TRUE(sink.contains(test.logged)) << sink.entries().first().toStdString();
        }
    }

    EXPECT_EQ(jsonString(home), QString(R"({"name":"home","url":"http://10.0.0.2","port":8096})"));
    EXPECT_EQ(jsonString(Plain{}), std::nullopt);
    EXPECT_EQ(jsonString(Site{"Ünïcode ✓", std::nullopt, std::nullopt}), QString(R"({"name":"Ünïcode ✓"})"));
}

TEST(JsonBridge, ReadingTable)
{
    struct Case
    {
        const char* name;
        // Reduces each parse to whether a value came back. Every row of this table expects that
        // none did.
        std::function<bool()> parsed;
        // A fragment of the one expected log line; empty when nothing may be logged.
        QString logged;
    };
    // Absent input and text that cannot be turned into UTF-8, such as a lone surrogate, fail
    // without a log line. Broken JSON, a missing key or a wrong type is logged as a decoding
    // failure. A type without a reading function is logged by its name, even if the JSON itself is
    // well formed.
    const Case cases[] = {
        {"no bytes", [] { return parse<Site>(std::optional<QByteArray>()).has_value(); }, ""},
        {"no text", [] { return parse<Site>(std::optional<QString>()).has_value(); }, ""},
        {"a required key missing", [] { return parse<Site>(QByteArray("{}")).has_value(); },
         "Failed to decode JSON: "},
        {"a value of the wrong type", [] { return parse<Site>(QByteArray(R"({"name":5})")).has_value(); },
         "Failed to decode JSON: "},
        {"not JSON", [] { return parse<Site>(QString(R"({"name": "secret-token)")).has_value(); },
         "Failed to decode JSON: "},
        {"text with no exact UTF-8 form", [] { return parse<Site>(QString(QChar(0xD800))).has_value(); }, ""},
        {"a type that cannot be read",
         [] { return parse<EncodeOnly>(QByteArray(R"({"value":1})")).has_value(); },
         "Failed to cast EncodeOnly to Decodable.Type"},
        {"a type with no JSON form", [] { return parse<Plain>(QString("{}")).has_value(); },
         "Failed to cast Plain to Decodable.Type"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log::CaptureSink sink;
        EXPECT_FALSE(test.parsed());
        if (test.logged.isEmpty()) {
            EXPECT_TRUE(sink.entries().isEmpty());
        } else {
            // The checks below read the first entry, so the test must stop here if nothing was
            // logged.
            ASSERT_EQ(sink.entries().size(), 1);
            EXPECT_TRUE(sink.entries().first().contains("[parse(_:data:)]:"))
                << sink.entries().first().toStdString();
            EXPECT_TRUE(sink.contains(test.logged)) << sink.entries().first().toStdString();
            // The parser's quote of the text it read stays out of the log.
            EXPECT_FALSE(sink.contains("secret-token"));
        }
    }
}

TEST(JsonBridge, RecordsRoundTripAndReadLeniently)
{
    // jsonString returns an optional and parse accepts one, so the two can be chained without
    // unwrapping the text in between.
    const std::optional<Site> back = parse<Site>(jsonString(home));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "home");
    // An optional compared with a plain value is equal only if it holds something, so this also
    // checks that the field was read.
    EXPECT_EQ(back->url, "http://10.0.0.2");
    EXPECT_EQ(back->port, 8096);

    // Other keys are ignored; a null optional reads as nothing.
    const std::optional<Site> lenient = parse<Site>(QByteArray(R"({"extra":[1],"url":null,"name":"n"})"));
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->name, "n");
    // The key was present with null, and it reads the same as a key that is missing.
    EXPECT_EQ(lenient->url, std::nullopt);

    // Reading needs only the reading half.
    const std::optional<DecodeOnly> decoded = parse<DecodeOnly>(QString(R"({"value":4})"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->value, 4);

    // A container of records reads as a whole.
    const auto sites = parse<std::vector<Site>>(QByteArray(R"([{"name":"a"},{"name":"b","port":1}])"));
    ASSERT_TRUE(sites);
    // Fatal, so that at(1) below is reached only when both records are there.
    ASSERT_EQ(sites->size(), 2u);
    // The port belongs to the second record only, so this shows that each element is read with its
    // own fields.
    EXPECT_EQ(sites->at(1).port, 1);
}
