#pragma once

#include "restiva/ApiExecutor.h"

#include <QByteArray>

#include <exception>
#include <vector>

namespace orvane::test {

// An executor that sends nothing: it keeps the records each call hands over and answers
// with fixed bytes, decoded as the real executor decodes them, or with a fixed failure.
class RecordingExecutor final : public ApiExecutor
{
public:
    struct Call
    {
        InvocationContext context;
        std::vector<AnyApiParameter> parameters;
    };

    std::vector<Call> calls;
    QByteArray answer = "null";
    std::exception_ptr failure;

    void addRequestInterceptor(RequestInterceptor) override {}
    void addResponseInterceptor(ResponseInterceptor) override {}
    void clearRequestInterceptors() override {}
    void clearResponseInterceptors() override {}

protected:
    QCoro::Task<std::any> executeAny(InvocationContext context, std::vector<AnyApiParameter> parameters,
                                     ResultDecoder decoder, std::stop_token) override
    {
        calls.push_back(Call{std::move(context), std::move(parameters)});
        if (failure)
            std::rethrow_exception(failure);
        co_return decoder.decode(answer);
    }
};

} // namespace orvane::test
