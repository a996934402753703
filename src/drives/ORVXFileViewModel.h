#pragma once

namespace orvane {

// A view model of the message-based layer with no state of its own; nothing creates one.
class ORVXFileViewModel
{
public:
    ORVXFileViewModel() = default;
};

} // namespace orvane
