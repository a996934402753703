/*
 * Checks the text formatFixed gives for a double at a set number of digits. One table covers ties,
 * carries, huge values and the digit limit; the second test covers infinities and NaN.
 */
#include "core/platform/FormatFixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

// 1.25, 2.5 and 1.125 are exact in binary, so they are real ties and end on an even digit: 1.2, 2
// and 1.12. 1023.9990234375 carries through every nine and becomes 1024.0.
TEST(FormatFixed, RoundsAsPrintfDoes)
{
    const struct
    {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0.0, 1, "0.0"},
        {1.25, 1, "1.2"}, // a tie of the exact binary value goes to even
        {1.75, 1, "1.8"},
        {1.35, 1, "1.4"}, // 1.35 is stored a little above, so it rounds up
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {50.0, 1, "50.0"},
        {-7.25, 1, "-7.2"},
        {1023.9990234375, 1, "1024.0"},
        {1.125, 2, "1.12"},
        {1e20, 1, "100000000000000000000.0"},
        {0.1, 25, "0.10000000000000001"}, // at most seventeen digits after the point
        {std::numeric_limits<double>::max(), 0,
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "1"
         "715404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758"
         "6"
         "850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618"
         "4"
         "124858368"},
    };
    // The value and digit count are streamed because the rows share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.digits), QString::fromLatin1(c.text)) << c.value << " " << c.digits;
}

TEST(FormatFixed, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 1), "inf");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 1), "-inf");
    EXPECT_EQ(formatFixed(std::nan(""), 1), "nan");
}

} // namespace
} // namespace orvane
