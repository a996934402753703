#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>

namespace orvane {

// The one error a declared REST call fails with, unless an interceptor throws its own.
class RestivaError : public std::exception
{
public:
    enum class Code
    {
        // The URL text does not parse as a URL.
        InvalidUrl,
        // The parameters or headers cannot be put into the request (a body value JSON cannot
        // represent, a header holding a line break).
        ParameterEncodingFailed,
        // A response arrived without body bytes where a body is required.
        ResponseSerializationFailed,
        // No response arrived: refused, reset, time-out, unknown host, TLS failure.
        TransportFailed,
        // The caller stopped the call before its answer arrived.
        Cancelled,
        // The answer's bytes are not JSON of the expected shape.
        DecodingFailed,
        // A value could not be encoded as JSON.
        EncodingFailed,
        // Response validation refused the answer's status code (see statusCode()).
        UnacceptableStatusCode,
        // The answer went past the executor's size bound and was abandoned.
        AnswerTooLarge,
    };

    RestivaError(Code code, QString detail = {},
                 QNetworkReply::NetworkError networkError = QNetworkReply::NoError);
    // The failure of response validation for an answer with this status.
    static RestivaError unacceptableStatus(int statusCode);

    Code code() const { return code_; }
    // The URL text, the encoder's or decoder's message, or the transport's error text.
    const QString& detail() const { return detail_; }
    // The transport's own error code when code() is TransportFailed or Cancelled.
    QNetworkReply::NetworkError networkError() const { return networkError_; }
    // The refused status when code() is UnacceptableStatusCode; 0 otherwise.
    int statusCode() const { return statusCode_; }

    QString localizedDescription() const;
    const char* what() const noexcept override;

private:
    Code code_;
    QString detail_;
    QNetworkReply::NetworkError networkError_;
    int statusCode_ = 0;
    QByteArray what_;
};

} // namespace orvane
