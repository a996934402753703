#pragma once

#include <QString>

#include <exception>

namespace orvane {

// A JSON library error as it may be logged or shown: what the parser quotes from the bytes it
// read last is left out, since stored text and server answers can hold tokens. Every message
// about JSON that failed to read goes through here.
QString jsonErrorText(const std::exception& error);

} // namespace orvane
