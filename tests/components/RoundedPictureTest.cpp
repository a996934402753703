#include "components/RoundedPicture.h"
#include "components/RoundedCorner.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

namespace {

using Row = RoundedPicture::Row;

struct OutlineCase
{
    const char* name;
    QSizeF size;
    qreal radius;
    int corners;
    // The ends of the top and bottom rows, and of the row half way down.
    Row top;
    Row bottom;
};

class RoundedPictureOutline : public testing::TestWithParam<OutlineCase>
{};

TEST_P(RoundedPictureOutline, FollowsTheRoundedCornersOnly)
{
    const OutlineCase& c = GetParam();
    const QList<Row> rows = RoundedPicture::outline(c.size, c.radius, c.corners, 8);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.front(), c.top);
    EXPECT_EQ(rows.back(), c.bottom);
    // Straight sides in the middle, whatever the corners.
    const qreal r = std::min({c.radius, c.size.width() / 2, c.size.height() / 2});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (i > 0)
            EXPECT_GT(row.y, rows[i - 1].y) << "rows go down, none twice";
        EXPECT_GE(row.left, 0);
        EXPECT_LE(row.right, c.size.width());
        EXPECT_LE(row.left, row.right);
        if (row.y >= r && row.y <= c.size.height() - r) {
            EXPECT_EQ(row.left, 0) << row.y;
            EXPECT_EQ(row.right, c.size.width()) << row.y;
        }
        // Every end of a rounded corner lies on its circle.
        const bool topLeft = (c.corners & RoundedCorner::topLeft) && row.y < r;
        if (topLeft)
            EXPECT_NEAR(std::hypot(r - row.left, r - row.y), r, 1e-6) << row.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, RoundedPictureOutline,
    testing::Values(
        OutlineCase{"all", {219, 332}, 12, RoundedCorner::allCorners, {0, 12, 207}, {332, 12, 207}},
        OutlineCase{"topOnly",
                    {320, 180},
                    12,
                    RoundedCorner::topLeft | RoundedCorner::topRight,
                    {0, 12, 308},
                    {180, 0, 320}},
        OutlineCase{"bottomRight", {100, 100}, 10, RoundedCorner::bottomRight, {0, 0, 100}, {100, 0, 90}},
        OutlineCase{"none", {100, 50}, 0, RoundedCorner::allCorners, {0, 0, 100}, {50, 0, 100}},
        // A circle: the radius is held to half the shorter side.
        OutlineCase{"circle", {50, 50}, 40, RoundedCorner::allCorners, {0, 25, 25}, {50, 25, 25}}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST(RoundedPictureCrop, FillsTheAreaKeepingTheShapeCentred)
{
    struct Case
    {
        QSizeF picture;
        QSizeF area;
        QRectF expected;
    };
    const Case cases[] = {
        // Wider than the card: the sides are cut.
        {{400, 300}, {200, 300}, {100, 0, 200, 300}},
        // Taller: top and bottom are cut.
        {{219, 400}, {219, 332}, {0, 34, 219, 332}},
        // Decoded at the card's shape and a different size: all of it, scaled.
        {{438, 664}, {219, 332}, {0, 0, 438, 664}},
        // Nothing to draw.
        {{0, 0}, {219, 332}, {}},
        {{219, 332}, {0, 332}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedPicture::cropped(c.picture, c.area), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

} // namespace
