#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace orvane {

// A request description of the older layer: URL, verb, query, headers and body, each of which
// may be missing. HTTPMaker::makeRequest turns it into a request.
class ORVXHTTPModel
{
public:
    ORVXHTTPModel() = default;
    ORVXHTTPModel(std::optional<QString> url, std::optional<QString> method, std::optional<QVariantMap> query,
                  std::optional<QVariantMap> headers, QVariant body);

    const std::optional<QString>& url() const { return url_; }
    void setUrl(std::optional<QString> url) { url_ = std::move(url); }

    // The HTTP verb in any letter case.
    const std::optional<QString>& method() const { return method_; }
    void setMethod(std::optional<QString> method) { method_ = std::move(method); }

    const std::optional<QVariantMap>& query() const { return query_; }
    void setQuery(std::optional<QVariantMap> query) { query_ = std::move(query); }

    const std::optional<QVariantMap>& headers() const { return headers_; }
    void setHeaders(std::optional<QVariantMap> headers) { headers_ = std::move(headers); }

    // Bytes (QByteArray) or text (QString) become the request body; anything else is ignored.
    // An invalid QVariant is no body.
    const QVariant& body() const { return body_; }
    void setBody(QVariant body) { body_ = std::move(body); }

private:
    std::optional<QString> url_;
    std::optional<QString> method_;
    std::optional<QVariantMap> query_;
    std::optional<QVariantMap> headers_;
    QVariant body_;
};

} // namespace orvane
