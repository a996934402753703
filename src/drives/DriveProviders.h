#pragma once

#include <memory>

namespace orvane {

class Drive;
class ORVXFileProvider;

// The one place that chooses a provider class for a drive record: a new provider built on
// the record, or nothing for no record or a kind without a provider.
std::shared_ptr<ORVXFileProvider> makeFileProvider(const std::shared_ptr<Drive>& drive);

} // namespace orvane
