#pragma once

// Whether this program is built with AddressSanitizer: GCC says so by __SANITIZE_ADDRESS__,
// clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_TEST_ADDRESS_SANITIZER 1
#endif
#endif
