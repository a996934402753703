#pragma once

#include <QChar>
#include <QString>

namespace orvane {

// The six playback-rate glyphs under the names the icon glyph table gives them, until that
// table comes: characters of the icon font bundled with the components ("Material Icons"),
// chosen to look like the multipliers they stand for.
struct MultiplierGlyphs
{
    static inline const QString ic_fluent_multiplier_5x_24_filled = QChar(0xe068);   // slow motion
    static inline const QString ic_fluent_multiplier_1x_24_filled = QChar(0xefcd);   // 1x
    static inline const QString ic_fluent_multiplier_1_2x_24_filled = QChar(0xe9e4); // speed
    static inline const QString ic_fluent_multiplier_1_5x_24_filled = QChar(0xe01f); // fast forward
    static inline const QString ic_fluent_multiplier_1_8x_24_filled = QChar(0xea50); // double arrow
    static inline const QString ic_fluent_multiplier_2x_24_filled = QChar(0xe401);   // two
};

} // namespace orvane
