#pragma once

#include "danmaku/DanmakuComment.h"

#include <QUuid>

namespace orvane {

// One comment on screen.
struct DanmakuItem
{
    QUuid id;
    DanmakuComment comment;
    // Wall-clock seconds since 1970 when it entered; the same for every item of one pass.
    double startTime = 0;
    // 0 to 14.
    int lane = 0;
};

} // namespace orvane
