#pragma once

#include "core/net/ORVXHTTPModel.h"
#include "core/net/URLError.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvane {

// A request ready to send: URL and headers, the verb, and the body if there is one.
struct HTTPRequest
{
    QNetworkRequest request;
    QByteArray method = QByteArrayLiteral("GET");
    std::optional<QByteArray> body;

    QUrl url() const { return request.url(); }
};

// The HTTP answer to a request, whatever its status.
struct HTTPResponse
{
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header of that name, compared without regard to letter case.
    QByteArray header(const QByteArray& name) const;
};

// Why a request gave no JSON: the transfer failed, or the body was not JSON.
struct HTTPMakerError
{
    enum class Kind
    {
        transfer,
        invalidJSON,
    };

    Kind kind = Kind::transfer;
    // For transfer failures.
    URLError::Code code = URLError::Code::unknown;
    QString description;
};

// The older layer's way to run HTTP requests. Handlers and completions run on the GUI thread.
class HTTPMaker
{
public:
    // (the answer if one arrived, the body parsed as JSON, the error)
    using Handler = std::function<void(std::optional<HTTPResponse>, std::optional<QJsonDocument>,
                                       std::optional<HTTPMakerError>)>;
    // (where the downloaded file lies, the error)
    using DownloadCompletion = std::function<void(std::optional<QString>, std::optional<HTTPMakerError>)>;

    virtual ~HTTPMaker() = default;

    virtual void request(const HTTPRequest& request, Handler handler) = 0;
    virtual void download(const QString& url, DownloadCompletion completion) = 0;
    virtual std::optional<HTTPRequest> makeRequest(const ORVXHTTPModel& model) const = 0;

    // Optional operations; a maker that does not offer them answers nothing and does nothing.
    virtual std::optional<HTTPRequest> makeRequestWithURL(const QString& url, const QString& method,
                                                          const std::optional<QVariantMap>& parameters) const
    {
        Q_UNUSED(url);
        Q_UNUSED(method);
        Q_UNUSED(parameters);
        return std::nullopt;
    }
    virtual void updateSerializerWithType(unsigned type) { Q_UNUSED(type); }
};

} // namespace orvane
