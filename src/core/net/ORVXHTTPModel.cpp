/*
 * Builds a request description by moving each argument into its field; nothing is checked or
 * filled in, so missing parts stay missing.
 */
#include "core/net/ORVXHTTPModel.h"

namespace orvane {

ORVXHTTPModel::ORVXHTTPModel(std::optional<QString> url, std::optional<QString> method,
                             std::optional<QVariantMap> query, std::optional<QVariantMap> headers,
                             QVariant body)
    : url_(std::move(url))
    , method_(std::move(method))
    , query_(std::move(query))
    , headers_(std::move(headers))
    , body_(std::move(body))
{}

} // namespace orvane
