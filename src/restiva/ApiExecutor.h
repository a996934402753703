#pragma once

#include "restiva/ApiParameter.h"
#include "restiva/HttpRequest.h"
#include "restiva/HttpResponse.h"
#include "restiva/InvocationContext.h"
#include "restiva/ResultDecoder.h"

#include <QCoro/QCoroTask>

#include <any>
#include <functional>
#include <stop_token>
#include <vector>

namespace orvane {

// Changes the outgoing request in place (adds authentication, logs it) or throws to stop
// the call before anything is sent.
using RequestInterceptor = std::function<QCoro::Task<void>(HttpRequest&, const InvocationContext&)>;
// Sees every answer before it is decoded and yields the bytes to go on with; throws to
// fail the call (for example on an error status).
using ResponseInterceptor =
    std::function<QCoro::Task<QByteArray>(QByteArray, const HttpResponse&, const InvocationContext&)>;

// Runs declared calls. Interceptors run one after another in the order they were added.
class ApiExecutor
{
public:
    virtual ~ApiExecutor() = default;

    // Runs one call and decodes its answer into T. A stop requested on `stop` while the
    // answer is awaited aborts the request and fails the call with RestivaError(Cancelled).
    // The executor must outlive the returned task.
    template <DecodableResult T>
    QCoro::Task<T> execute(InvocationContext context, std::vector<AnyApiParameter> parameters,
                           std::stop_token stop = {})
    {
        return execute<T>(std::move(context), std::move(parameters), ResultDecoder::of<T>(), std::move(stop));
    }

    // The same with a decoder of the caller's own (ResultDecoder::from<T>).
    template <typename T>
    QCoro::Task<T> execute(InvocationContext context, std::vector<AnyApiParameter> parameters,
                           ResultDecoder decoder, std::stop_token stop = {})
    {
        std::any result = co_await executeAny(std::move(context), std::move(parameters), std::move(decoder),
                                              std::move(stop));
        co_return std::any_cast<T>(std::move(result));
    }

    virtual void addRequestInterceptor(RequestInterceptor interceptor) = 0;
    virtual void addResponseInterceptor(ResponseInterceptor interceptor) = 0;
    virtual void clearRequestInterceptors() = 0;
    virtual void clearResponseInterceptors() = 0;

protected:
    // execute() with the result type erased: yields what `decoder` made of the answer.
    virtual QCoro::Task<std::any> executeAny(InvocationContext context,
                                             std::vector<AnyApiParameter> parameters, ResultDecoder decoder,
                                             std::stop_token stop) = 0;
};

} // namespace orvane
