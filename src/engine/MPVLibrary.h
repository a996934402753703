#pragma once

namespace orvane {

// Opens libmpv on the thread pool, so that the first video does not wait for the library's
// loading and relocation; without it the library opens with the first player. Only the first
// call does anything.
void preloadLibmpv();

} // namespace orvane
