#pragma once

#include "restiva/AnyValue.h"
#include "restiva/ApiExecutor.h"
#include "restiva/ApiParameter.h"
#include "restiva/InvocationContext.h"
#include "restiva/MethodMetadata.h"
#include "restiva/ParamAnnotation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

// One argument of a declared operation: its name, its role and its declared default.
struct ParameterDeclaration
{
    QString name;
    ParamAnnotation annotation = ParamAnnotation::none();
    std::optional<AnyValue> defaultValue;

    ParameterDeclaration() = default;
    ParameterDeclaration(QString name, ParamAnnotation annotation,
                         std::optional<AnyValue> defaultValue = std::nullopt)
        : name(std::move(name))
        , annotation(std::move(annotation))
        , defaultValue(std::move(defaultValue))
    {}
};

// A declared operation as data: its base name, its method-level markers in written order
// and its N arguments in order. Declarations are constants built once and shared by
// every call; `call` turns one into the records an executor runs.
template <std::size_t N>
struct ApiOperation
{
    QString name;
    std::vector<MethodMetadata> metadata;
    std::array<ParameterDeclaration, N> parameters;

    ApiOperation(QString name, std::vector<MethodMetadata> metadata) requires(N == 0)
        : name(std::move(name))
        , metadata(std::move(metadata))
    {}

    template <std::size_t M>
    requires(M == N) ApiOperation(QString name, std::vector<MethodMetadata> metadata,
                                  const ParameterDeclaration (&arguments)[M])
        : name(std::move(name))
        , metadata(std::move(metadata))
    {
        std::copy(std::begin(arguments), std::end(arguments), this->parameters.begin());
    }
};

ApiOperation(QString, std::vector<MethodMetadata>)->ApiOperation<0>;
template <std::size_t M>
ApiOperation(QString, std::vector<MethodMetadata>, const ParameterDeclaration (&)[M]) -> ApiOperation<M>;

// An operation of a client cannot be declared without a body in the declaration type; a
// body that must never run calls this. Ends the process.
[[noreturn]] void stub();

namespace apicall_detail {

template <typename T>
QCoro::Task<T> run(std::shared_ptr<ApiExecutor> executor, InvocationContext context,
                   std::vector<AnyApiParameter> parameters, ResultDecoder decoder, std::stop_token stop)
{
    // The executor stays alive for as long as the call runs.
    co_return co_await executor->template execute<T>(std::move(context), std::move(parameters),
                                                     std::move(decoder), std::move(stop));
}

template <std::size_t N, typename... Args, std::size_t... I>
std::vector<AnyApiParameter> parameters(const ApiOperation<N>& operation, std::index_sequence<I...>,
                                        const Args&... arguments)
{
    std::vector<AnyApiParameter> list;
    list.reserve(N);
    (list.push_back(ApiParameter<std::decay_t<Args>>(operation.parameters[I].name, arguments,
                                                     operation.parameters[I].annotation,
                                                     operation.parameters[I].defaultValue)),
     ...);
    return list;
}

template <typename T, std::size_t N, typename... Args>
QCoro::Task<T> start(std::stop_token stop, std::shared_ptr<ApiExecutor> executor, ResultDecoder decoder,
                     const ApiOperation<N>& operation, const Args&... arguments)
{
    static_assert(sizeof...(Args) == N, "one argument per declared parameter");
    InvocationContext context(operation.name, typeid(T), operation.metadata);
    auto list = parameters(operation, std::index_sequence_for<Args...>{}, arguments...);
    return run<T>(std::move(executor), std::move(context), std::move(list), std::move(decoder),
                  std::move(stop));
}

} // namespace apicall_detail

// The one path from a client's operation to its executor: one ApiParameter per argument in
// order (its declared type recorded as the value type), the InvocationContext with the
// operation's name, T and markers, then the executor's answer or failure, unchanged.
template <DecodableResult T, std::size_t N, typename... Args>
QCoro::Task<T> call(std::stop_token stop, std::shared_ptr<ApiExecutor> executor,
                    const ApiOperation<N>& operation, const Args&... arguments)
{
    return apicall_detail::start<T>(std::move(stop), std::move(executor), ResultDecoder::of<T>(), operation,
                                    arguments...);
}

template <DecodableResult T, std::size_t N, typename... Args>
QCoro::Task<T> call(std::shared_ptr<ApiExecutor> executor, const ApiOperation<N>& operation,
                    const Args&... arguments)
{
    return call<T>(std::stop_token{}, std::move(executor), operation, arguments...);
}

// call() with the answer made into T by `decoder` (ResultDecoder::from<T>) rather than by T's
// own JSON reading.
template <typename T, std::size_t N, typename... Args>
QCoro::Task<T> callDecoded(std::shared_ptr<ApiExecutor> executor, ResultDecoder decoder,
                           const ApiOperation<N>& operation, const Args&... arguments)
{
    return apicall_detail::start<T>(std::stop_token{}, std::move(executor), std::move(decoder), operation,
                                    arguments...);
}

template <typename T, std::size_t N, typename... Args>
QCoro::Task<T> callDecoded(std::stop_token stop, std::shared_ptr<ApiExecutor> executor, ResultDecoder decoder,
                           const ApiOperation<N>& operation, const Args&... arguments)
{
    return apicall_detail::start<T>(std::move(stop), std::move(executor), std::move(decoder), operation,
                                    arguments...);
}

} // namespace orvane
