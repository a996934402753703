// The size a server's picture is decoded at: as shown, but never beyond the box the address
// asked the server for.

#include "components/PictureSize.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The shown size times the screen's ratio is shrunk, keeping its shape, until it fits the box. A
// size just under the box takes the box's side instead, with 0 for the side that follows the
// picture's shape. Limits that are not positive numbers count as none.
TEST(PictureSizeTest, TheShownSizeShrunkToTheBoxTheServerWasAskedFor)
{
    const QString normal =
        "http://s/emby/Items/1/Images/Backdrop/0?maxHeight=338&maxWidth=600&quality=90&tag=t";
    const QString high = "http://s/Items/1/Images/Backdrop/0?maxHeight=720&quality=90&tag=t";
    struct Case
    {
        const char* what;
        QString address;
        qreal width, height, ratio;
        // On the denser screen 224.7 × 332 becomes 449.4 × 664. Rounding the width up to 450, then
        // 450 × 338 / 664 = 229.07 up again, gives the expected 230.
        QSize expected;
    } cases[] = {
        {"the carousel's backdrop", normal, 1077.3, 605.6, 1, QSize(600, 338)},
        {"a full-screen backdrop", normal, 1920, 1080, 1, QSize(600, 338)},
        {"a poster a little smaller than the box: as the server sends it", normal, 224.7, 332, 1,
         QSize(0, 338)},
        {"a thumbnail well inside the box", normal, 320, 180, 1, QSize(320, 180)},
        {"a wide picture a little narrower than the box", "http://s/p?maxWidth=600", 590, 200, 1,
         QSize(600, 0)},
        {"a poster on a denser screen", normal, 224.7, 332, 2, QSize(230, 338)},
        {"only the height bounded", high, 1920, 1080, 1, QSize(1280, 720)},
        {"a side following the picture's shape", normal, 0, 1080, 1, QSize(0, 338)},
        {"a width only, well inside the box", normal, 150, 0, 1, QSize(150, 0)},
        {"no box in the address", "http://s/poster.jpg", 1920, 1080, 1, QSize(1920, 1080)},
        {"a box that is not a number", "http://s/p.jpg?maxWidth=wide&maxHeight=-5", 800, 450, 1,
         QSize(800, 450)},
        {"nothing shown yet", normal, 0, 0, 1, QSize(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureDecodeSize(c.address, c.width, c.height, c.ratio), c.expected) << c.what;
}

} // namespace
