#pragma once

#include <QString>

#include <optional>

namespace orvane {

// How the viewer turned the picture in the side panel; stored and compared as its name.
enum class VideoOrientation
{
    landscapeLeft,
    landscapeRight,
    portrait,
};

QString rawValue(VideoOrientation orientation);
// Nothing for a text that names no orientation.
std::optional<VideoOrientation> videoOrientationFromRawValue(const QString& text);

} // namespace orvane
