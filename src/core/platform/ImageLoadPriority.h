#pragma once

namespace orvane {

// How urgently an image is wanted; the lazy image view passes it with each request.
enum class ImageLoadPriority
{
    high,
    normal,
    low,
};

} // namespace orvane
