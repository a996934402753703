/*
 * Makes a stateless coroutine that hands the answer's bytes on unchanged, or ends the call by
 * throwing before they are decoded.
 */
#include "restiva/ResponseValidation.h"

#include "restiva/RestivaError.h"

namespace orvane {

ResponseInterceptor acceptSuccessfulStatus()
{
    return [](QByteArray bytes, const HttpResponse& response,
              const InvocationContext&) -> QCoro::Task<QByteArray> {
        if (response.statusCode < 200 || response.statusCode > 299)
            throw RestivaError::unacceptableStatus(response.statusCode);
        co_return bytes;
    };
}

} // namespace orvane
