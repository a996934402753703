#include "core/platform/FormatFixed.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvane {

QString formatFixed(double value, int digits)
{
    // The largest double has 309 digits before the point; 330 leaves room for a sign, the
    // point and the digits after it, which are capped to keep the buffer bounded.
    constexpr int maxDigits = 17;
    std::array<char, 309 + 2 + maxDigits + 2> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, std::clamp(digits, 0, maxDigits));
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace orvane
