#pragma once

#include <exception>

namespace orvane {

// Thrown by an asynchronous operation whose caller asked it to stop (through the
// std::stop_token it was given) before it finished.
class CancellationError : public std::exception
{
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

} // namespace orvane
