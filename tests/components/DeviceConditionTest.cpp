/*
 * Checks appliesOn with device sets kept as bits of an integer: a set applies when it is not empty
 * and holds every bit of the current device. The free function and the member must agree on each
 * case.
 */
#include "components/DeviceCondition.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(DeviceCondition, AppliesWhenTheSetHoldsTheCurrentDevice)
{
    using D = DeviceCondition;
    // Zero on zero needs a rule of its own, as a bare (set & current) == current would accept it.
    const struct
    {
        qint64 set;
        qint64 current;
        bool applies;
    } cases[] = {
        {D::tv, D::current, true},
        {D::tv | D::phone, D::current, true},
        {D::phone | D::pad, D::current, false}, // 6 does not hold the TV
        {D::phone, D::current, false},
        {0, D::current, false}, // an empty set never applies
        {0, 0, false},
        {D::phone | D::pad, D::phone | D::pad, true},
        {D::phone, D::phone | D::pad, false}, // a superset is needed, not an overlap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " on " << c.current);
        EXPECT_EQ(appliesOn(c.set, c.current), c.applies);
        EXPECT_EQ(D().appliesOn(c.set, c.current), c.applies);
    }
    EXPECT_EQ(D::current, 16);
}
