/*
 * Ends the process through abort, so neither destructors nor exit handlers run.
 */
#include "restiva/ApiOperation.h"

#include <cstdlib>

namespace orvane {

void stub()
{
    std::abort();
}

} // namespace orvane
