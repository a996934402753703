#pragma once

#include <nlohmann/json.hpp>

#include <QColor>
#include <QString>

namespace orvane {

// Colours as the colour table writes them: "#" and six hex digits, or the digits alone.
// Reading drops every "#", skips leading blanks and an optional "0x", takes the hex digits
// up to the first other character as one unsigned 64-bit number (a number too large for it
// saturates) and keeps its lowest 24 bits as red, green and blue; alpha is always 1. Text
// without digits is opaque black.
QColor decodeHexColor(const QString& text);

// The colour stored under `key`. Throws the JSON library's own error when the key is
// missing or its value is not a string.
QColor decodeHexColor(const nlohmann::ordered_json& object, const char* key);

// "#" and six lower-case hex digits; each component is times 255, truncated.
QString hexString(const QColor& color);

} // namespace orvane
