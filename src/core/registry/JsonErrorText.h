#pragma once

#include <QString>

#include <exception>

namespace orvane {

// A JSON library error as it may be logged about stored text that can hold secrets: the
// text the parser quotes from what it read last is left out.
QString jsonErrorText(const std::exception& error);

} // namespace orvane
