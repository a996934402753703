#pragma once

#include "danmaku/DanDanCommentsResult.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

// Where a comment shows: across the screen, or held at the top or bottom.
enum class ORVXCommentPosition : int
{
    scroll = 0,
    top = 1,
    bottom = 2,
};

// Nothing for a value outside 0..2.
std::optional<ORVXCommentPosition> commentPositionFromValue(int value);

inline size_t qHash(ORVXCommentPosition position, size_t seed = 0) noexcept
{
    return ::qHash(int(position), seed);
}

// A comment ready to be shown.
struct DanmakuComment
{
    // Seconds from the start of the episode.
    float time = 0;
    ORVXCommentPosition type = ORVXCommentPosition::scroll;
    // 0xRRGGBB.
    qint32 color = 0;
    QString sender;
    QString content;

    friend bool operator==(const DanmakuComment&, const DanmakuComment&) = default;

    // Nothing unless `p` has exactly four fields once empty ones between commas are
    // skipped. A time or colour that does not read takes 0; a mode other than "4" (bottom)
    // or "5" (top) scrolls.
    static std::optional<DanmakuComment> parse(const DanDanComment& comment);
};

} // namespace orvane
