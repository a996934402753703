/*
 * Pins which values toDictionary() turns into a map and what it does with the rest. Values that
 * encode to a JSON object come back as their fields, other JSON comes back as nullopt, and a value
 * that cannot be encoded raises RestivaError.
 */
#include "Printers.h"
#include "SampleApi.h"

#include "restiva/RestivaError.h"
#include "restiva/ToDictionary.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

struct Unwritable
{
    int value = 0;
};

// Found by argument-dependent lookup when the value is encoded, so the exception starts inside the
// JSON step.
void to_json(nlohmann::ordered_json&, const Unwritable&)
{
    throw std::runtime_error("refuses to be written");
}

} // namespace

TEST(ToDictionary, RecordsYieldTheirFieldsAndOtherJsonYieldsNothing)
{
    const AnyValue::Map page = *toDictionary(Page{{{"a", "A"}}, 1});
    EXPECT_EQ(page, (AnyValue::Map{{"Items", AnyValue::List{AnyValue::Map{{"Id", "a"}, {"Title", "A"}}}},
                                   {"TotalRecordCount", 1}}));

    // Absent fields are simply not there.
    EXPECT_EQ(*toDictionary(EpisodeQuery{std::nullopt, "F", std::nullopt}), (AnyValue::Map{{"Fields", "F"}}));

    EXPECT_EQ(toDictionary(std::vector<Item>{{"a", "A"}}), std::nullopt);
    EXPECT_EQ(toDictionary(QString("text")), std::nullopt);
    EXPECT_EQ(toDictionary(42), std::nullopt);
    EXPECT_EQ(toDictionary(std::optional<int>()), std::nullopt);
}

TEST(ToDictionary, AnEncodingFailureIsPassedToTheCaller)
{
    try {
        toDictionary(Unwritable{});
        FAIL() << "no failure";
    } catch (const RestivaError& error) {
        EXPECT_EQ(error.code(), RestivaError::Code::EncodingFailed);
        EXPECT_TRUE(error.detail().contains("refuses to be written")) << error.detail().toStdString();
    }
    // JSON has no infinity, so this must throw and not return the nullopt that a plain number such
    // as 42 gives.
    EXPECT_THROW(toDictionary(std::numeric_limits<double>::infinity()), RestivaError);
}
