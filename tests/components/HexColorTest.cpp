/*
 * Pins down how colours travel between hex text and QColor. Text tables run through decodeHexColor
 * and hexString one way at a time, then a few strings make the round trip through both. The
 * gradient tests go one level up: JSON text is parsed, turned into an ORVXColorGradient and dumped
 * again, so they rely on the same text rules for both ends. The tests share no state and can run
 * in any order.
 */
#include "components/HexColor.h"
#include "components/ORVXColorGradient.h"
#include "core/registry/JsonText.h"

#include <gtest/gtest.h>

using namespace orvane;
using Json = nlohmann::ordered_json;

TEST(HexColor, ReadsTheLowest24BitsOfTheHexNumber)
{
    const struct
    {
        const char* text;
        QColor colour;
    } cases[] = {
        {"#FF8000", QColor(255, 128, 0)},
        {"ff8000", QColor(255, 128, 0)},
        {"#FFF", QColor(0, 15, 255)},            // three digits are a number, not a short form
        {"#AABBCCDD", QColor(0xbb, 0xcc, 0xdd)}, // alpha digits are not read as alpha
        {"", QColor(0, 0, 0)},
        {"#", QColor(0, 0, 0)},
        {"#ff#80#00", QColor(255, 128, 0)}, // every "#" is dropped
        {"0x00ff00", QColor(0, 255, 0)},
        {"0X0000ff", QColor(0, 0, 255)},
        {"0x", QColor(0, 0, 0)},
        {"  \t#123456", QColor(0x12, 0x34, 0x56)}, // leading blanks are skipped
        {"12g456", QColor(0, 0, 0x12)},            // reading stops at the first other character
        {"zz", QColor(0, 0, 0)},
        {"#1000000000000000", QColor(0, 0, 0)},                 // 16 digits still fit
        {"#10000000000000000", QColor(255, 255, 255)},          // 17 saturate: white
        {"#00000000000000000123456", QColor(0x12, 0x34, 0x56)}, // leading zeros never overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Alpha is checked apart from the table so that a text with eight digits is shown to give
        // an opaque colour too: "#AABBCCDD" loses its top byte and keeps alpha 255.
        const QColor colour = decodeHexColor(QString::fromLatin1(c.text));
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(colour.alpha(), 255);
    }
    // QColor keeps 16 bits per component, 128 becoming 128 * 257 = 32896, and 32896 / 65535 equals
    // 128 / 255, so the float value can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(decodeHexColor(QStringLiteral("#FF8000")).greenF(), 128.0f / 255.0f);
}

TEST(HexColor, WritesSixLowerCaseDigitsWithTruncatedComponents)
{
    // The half-grey row tells truncation from rounding: 0.5 * 255 is 127.5, which must be cut to
    // 127 (7f), where rounding would give 80.
    const struct
    {
        QColor colour;
        const char* text;
    } cases[] = {
        {QColor(0, 0, 0), "#000000"},
        {QColor(255, 255, 255), "#ffffff"},
        {QColor(0xAB, 0xCD, 0xEF), "#abcdef"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#7f7f7f"},
        {QColor::fromRgbF(1.0f, 0.0f, 0.0f, 0.2f), "#ff0000"}, // alpha is not written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexString(c.colour), QString::fromLatin1(c.text));
    }
    // The round trip holds for text already in the written form, a "#" and six lower case digits;
    // "FF8000" would come back as "#ff8000".
    for (const char* text : {"#000000", "#ffffff", "#12ab9f"})
        EXPECT_EQ(hexString(decodeHexColor(QString::fromLatin1(text))), QString::fromLatin1(text));
}

TEST(ColorGradient, DecodesAndEncodesItsTwoColours)
{
    // The extra "angle" key must neither fail the decoding nor come back in the dump. The dump is
    // compared as text, which works because ordered_json keeps keys in insertion order, start
    // before end.
    const Json json = orvane::parseJson<Json>(R"({"start":"#000000","end":"#ffffff","angle":90})");
    const auto gradient = json.get<ORVXColorGradient>();
    EXPECT_EQ(gradient.start(), QColor(0, 0, 0));
    EXPECT_EQ(gradient.end(), QColor(255, 255, 255));
    EXPECT_EQ(Json(gradient).dump(), R"({"start":"#000000","end":"#ffffff"})");

    ORVXColorGradient changed = gradient;
    changed.setStart(QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(changed.toJson().dump(), R"({"start":"#112233","end":"#ffffff"})");
}

TEST(ColorGradient, FailsWithoutBothColoursAsStrings)
{
    // Two texts lack a key and two hold a value that is not a string, a number and a null. They
    // are all well-formed JSON, so the exception comes from get and not from the parser.
    for (const char* text : {R"({"start":"#000000"})", R"({"end":"#ffffff"})",
                             R"({"start":"#000000","end":1})", R"({"start":null,"end":"#ffffff"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(orvane::parseJson<Json>(text).get<ORVXColorGradient>(), nlohmann::json::exception);
    }
    // A colour without digits is black, not an error.
    EXPECT_EQ(orvane::parseJson<Json>(R"({"start":"","end":"#"})").get<ORVXColorGradient>().end(),
              QColor(0, 0, 0));
}
