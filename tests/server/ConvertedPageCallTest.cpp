// The page calls hand over their items converted as they are read: for every recorded page and
// for answers that cannot be read, the caller must get what reading the page and converting it
// afterwards gave, or the same decoding error.

#include "../model/ServerFixtures.h"
#include "../restiva/Await.h"
#include "../restiva/RecordingExecutor.h"

#include "restiva/RestivaError.h"
#include "restiva/ResultDecoder.h"
#include "server/ServerApiClient.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace orvane;
using namespace orvane::test;

namespace {

using Json = nlohmann::ordered_json;
using WirePage = ORVXEmbyPageable<ORVXEmbyMediaModel>;

const QString kServer = QStringLiteral("http://h:8096");

// What the caller gets: the page's common records and count as text, or the error's code and
// detail.
std::string pageText(const ConvertedMediaPage& page)
{
    Json text = Json::object();
    if (page.items)
        text["items"] = *page.items;
    if (page.totalCount)
        text["count"] = *page.totalCount;
    return text.dump();
}

template <typename Make>
std::string outcome(Make make)
{
    try {
        return pageText(make());
    } catch (const RestivaError& error) {
        return "error " + std::to_string(int(error.code())) + ": " + error.detail().toStdString();
    }
}

// Reading the page as any answer, then converting it: what the client did before.
std::string readThenConverted(const QByteArray& body, const QString& prefix)
{
    return outcome([&] {
        serverimage::ItemAddresses addresses(kServer, prefix);
        return convertPage(decodeJson<WirePage>(body), addresses);
    });
}

std::string throughTheCall(const QByteArray& body, const QString& prefix)
{
    auto executor = std::make_shared<RecordingExecutor>();
    executor->answer = body;
    EmbyApiDef::EmbyApiClient api(executor);
    return outcome([&] {
        return await(api.getMedias(QStringLiteral("u1"), {}, PageAddresses{kServer, prefix}));
    });
}

class ConvertedPageCall : public testing::Test
{
protected:
    void SetUp() override { OtherSettings::shared().setPictureQuality(PictureQuality::Normal); }
};

} // namespace

TEST_F(ConvertedPageCall, PagesArriveAsReadingThenConvertingGaveThem)
{
    struct Row
    {
        const char* what;
        QByteArray body;
        QString prefix;
        bool refused;
    };
    const QByteArray items = serverFixture("emby-items.json");
    const Row rows[] = {
        {"emby-items.json", items, serverimage::kEmbyPrefix, false},
        {"jellyfin-items.json", serverFixture("jellyfin-items.json"), QString(), false},
        {"emby-library.json", serverFixture("emby-library.json"), serverimage::kEmbyPrefix, false},
        {"jellyfin-library.json", serverFixture("jellyfin-library.json"), QString(), false},
        {"a count alone", R"({"TotalRecordCount":0})", serverimage::kEmbyPrefix, false},
        {"a page cut short", items.left(items.size() / 2), serverimage::kEmbyPrefix, true},
        {"a wrongly typed item after good ones", R"({"Items":[{"Id":"a1"},{"Id":7}]})",
         serverimage::kEmbyPrefix, true},
        {"not a page", "null", serverimage::kEmbyPrefix, true},
    };
    for (const Row& row : rows) {
        const std::string expected = readThenConverted(row.body, row.prefix);
        EXPECT_EQ(throughTheCall(row.body, row.prefix), expected) << row.what;
        EXPECT_EQ(expected.starts_with("error"), row.refused) << row.what << ": " << expected;
    }
}
