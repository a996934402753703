/*
 * Checks that wireIptv() puts an IPTVService into the shared ViewStore, which holds none before
 * the call, and that its first stats are two zeros and an empty optional.
 */
#include "IptvWiring.h"

#include "core/RunTask.h"
#include "iptv/IPTVService.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(IptvWiring, ViewStoreHoldsTheOneService)
{
    EXPECT_FALSE(ViewStore::shared().iptvService());
    wireIptv();
    const auto service = ViewStore::shared().iptvService();
    ASSERT_TRUE(std::dynamic_pointer_cast<IPTVService>(service));
    const auto stats = test::runTask(service->getDataSourceStats());
    ASSERT_TRUE(stats.value);
    EXPECT_EQ(*stats.value, (IPTVDataSourceStats{0, 0, std::nullopt}));
}
