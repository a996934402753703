/*
 * Turns Qt network failures and refused HTTP statuses into one exception type with a numeric code.
 * A finished reply goes through fromReply, which first sets aside answers that arrived with an
 * error status and maps the rest with codeFor. Callers judge those statuses themselves and raise
 * them through httpStatus. The code alone then decides the user's text, the what() string and
 * equality.
 */
#include "core/net/URLError.h"

#include <QCoreApplication>

namespace orvane {

URLError::URLError(Code code)
    : code_(code)
    , what_(QByteArrayLiteral("URL error ") + QByteArray::number(static_cast<int>(code)))
{}

URLError URLError::httpStatus(int status)
{
    // The status is only carried along: errors made for 404 and 503 compare equal and show the
    // same message.
    URLError error(Code::badServerResponse);
    error.httpStatus_ = status;
    return error;
}

QString URLError::localizedMessage() const
{
    switch (code_) {
    case Code::badURL:
        return QCoreApplication::translate("Orvane", "无效的URL地址");
    case Code::timedOut:
        return QCoreApplication::translate("Orvane", "连接超时");
    case Code::cannotFindHost:
        return QCoreApplication::translate("Orvane", "无法找到服务器");
    case Code::cannotConnectToHost:
        return QCoreApplication::translate("Orvane", "无法连接到服务器");
    case Code::networkConnectionLost:
        return QCoreApplication::translate("Orvane", "网络连接丢失");
    case Code::notConnectedToInternet:
        return QCoreApplication::translate("Orvane", "没有网络连接");
    case Code::badServerResponse:
        return QCoreApplication::translate("Orvane", "服务器响应错误");
    case Code::userCancelledAuthentication:
        return QCoreApplication::translate("Orvane", "用户取消了认证");
    case Code::userAuthenticationRequired:
        return QCoreApplication::translate("Orvane", "需要用户认证");
    case Code::dataLengthExceedsMaximum:
        return QCoreApplication::translate("Orvane", "服务器的回应太大");
    // Takes in unknown, cancelled, unsupportedURL, httpTooManyRedirects, fileDoesNotExist and
    // secureConnectionFailed, which have no text of their own.
    default:
        return QCoreApplication::translate("Orvane", "网络错误");
    }
}

const char* URLError::what() const noexcept
{
    // Points into this object's own bytes, so it must not be used after the error is gone.
    return what_.constData();
}

URLError::Code URLError::codeFor(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
        return Code::cannotConnectToHost;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
    case E::TemporaryNetworkFailureError:
        return Code::networkConnectionLost;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return Code::cannotFindHost;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return Code::timedOut;
    case E::OperationCanceledError:
        return Code::cancelled;
    case E::SslHandshakeFailedError:
        return Code::secureConnectionFailed;
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return Code::notConnectedToInternet;
    case E::TooManyRedirectsError:
        return Code::httpTooManyRedirects;
    case E::AuthenticationRequiredError:
    case E::ProxyAuthenticationRequiredError:
        // A 401 answer does not get this far through fromReply, which leaves it to the status; a
        // proxy's demand for a login does.
        return Code::userAuthenticationRequired;
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
        return Code::unsupportedURL;
    case E::ContentNotFoundError:
        return Code::fileDoesNotExist;
    case E::ProtocolFailure:
        return Code::badServerResponse;
    default:
        return Code::unknown;
    }
}

std::optional<URLError> URLError::fromReply(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    // Qt reports 4xx and 5xx answers as content (2xx) and server (4xx) errors, and a 400 as
    // an invalid protocol operation; the answer itself arrived.
    const bool answered = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // Qt numbers its errors in hundreds: a 404 is 203, family 2, and a 500 is 401, family 4, while
    // a 400 is 302 and has to be named by itself. A connection closed in mid-body is error 2,
    // family 0, so it stays a failure even though a status had arrived.
    const int family = static_cast<int>(error) / 100;
    if (answered && (family == 2 || family == 4 || error == QNetworkReply::ProtocolInvalidOperationError))
        return std::nullopt;
    return URLError(codeFor(error));
}

} // namespace orvane
