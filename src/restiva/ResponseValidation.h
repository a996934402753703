#pragma once

#include "restiva/ApiExecutor.h"

namespace orvane {

// A response interceptor that accepts the answers with a status from 200 to 299 and fails
// every other with RestivaError::unacceptableStatus, so that callers can tell a refused
// sign-in (401) or a failing server (5xx) from an answer that does not decode.
ResponseInterceptor acceptSuccessfulStatus();

} // namespace orvane
