#pragma once

#include "support/AvahiNamespace.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

// The daemon in a namespace of the test's own, or nothing, with the reason recorded as the
// running test's failure.
inline std::unique_ptr<AvahiNamespace> startAvahiNamespace()
{
    try {
        return std::make_unique<AvahiNamespace>();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
}

} // namespace orvane::test
