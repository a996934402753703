#include "ModelJsonSupport.h"

#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyUserEntityModel.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

// Every builder, for both server kinds and every picture-quality choice: items and
// libraries carry the quality query, persons and users none, and only Emby addresses
// have the "emby" segment.
TEST(ServerImageAddress, BothServerKindsAndEveryQuality)
{
    struct Row
    {
        const char* prefix;
        PictureQuality quality;
        const char* item;
        const char* library;
        const char* person;
        const char* user;
    };
    const Row rows[] = {
        {"emby", PictureQuality::High,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=720&quality=90&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=720&quality=90",
         "http://e:8096/emby/Items/p1/Images/Primary", "http://e:8096/emby/Users/u1/Images/Primary"},
        {"emby", PictureQuality::Normal,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=90",
         "http://e:8096/emby/Items/p1/Images/Primary", "http://e:8096/emby/Users/u1/Images/Primary"},
        {"emby", PictureQuality::Low,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=70",
         "http://e:8096/emby/Items/p1/Images/Primary", "http://e:8096/emby/Users/u1/Images/Primary"},
        {"", PictureQuality::High, "http://e:8096/Items/i1/Images/Primary?maxHeight=720&quality=90&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=720&quality=90",
         "http://e:8096/Items/p1/Images/Primary", "http://e:8096/Users/u1/Images/Primary"},
        {"", PictureQuality::Normal,
         "http://e:8096/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=90",
         "http://e:8096/Items/p1/Images/Primary", "http://e:8096/Users/u1/Images/Primary"},
        {"", PictureQuality::Low,
         "http://e:8096/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=70",
         "http://e:8096/Items/p1/Images/Primary", "http://e:8096/Users/u1/Images/Primary"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("prefix \"") + row.prefix + "\", quality " +
                     rawValue(row.quality).toStdString());
        OtherSettings::shared().setPictureQuality(row.quality);
        const QString prefix = QString::fromUtf8(row.prefix);

        auto item = decodeOrThrow<ORVXEmbyMediaModel>(
            R"({"Id":"i1","ImageTags":{"Primary":"t1"},"People":[{"Id":"p1"}]})");
        item.buildImageWithUrl("http://e:8096", prefix);
        EXPECT_EQ(item.image->primary, row.item);
        EXPECT_EQ(item.actors->at(0).image->primary, row.person);

        auto library = decodeOrThrow<ORVXEmbyAlbumModel>(R"({"Id":"lib"})");
        library.buildImageWithUrl("http://e:8096/", prefix);
        EXPECT_EQ(library.image->primary, row.library);
        EXPECT_EQ(library.model().backdrop, row.library);

        auto user = decodeOrThrow<ORVXEmbyUserEntityModel>(R"({"Id":"u1"})");
        user.buildImageWithUrl("http://e:8096", prefix);
        EXPECT_EQ(user.image->primary, row.user);

        // The other images of each record take the same base, prefix and query.
        const QString query = QString::fromUtf8(row.item).section(QLatin1Char('?'), 1).section("&tag=", 0, 0);
        const QString items = QString::fromUtf8(row.person).section("/p1/", 0, 0) + "/";
        EXPECT_EQ(item.image->backdrop, items + "i1/Images/Backdrop?" + query + "&tag=");
        EXPECT_EQ(item.image->logo, items + "i1/Images/Logo?" + query + "&tag=");
        EXPECT_EQ(library.image->backdrop, items + "lib/Images/Backdrop?" + query);
        EXPECT_EQ(library.image->logo, items + "lib/Images/Logo?" + query);
        EXPECT_EQ(item.actors->at(0).image->logo, items + "p1/Images/Logo");
    }
}
