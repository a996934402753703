#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace orvane {

// A URL-loading failure, by code. The codes keep the numbers other parts of the app
// classify by (the login error classifier reads -1001, -1003, ...).
class URLError : public std::exception
{
public:
    enum class Code : int
    {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        httpTooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        userCancelledAuthentication = -1012,
        userAuthenticationRequired = -1013,
        fileDoesNotExist = -1100,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
    };

    explicit URLError(Code code);
    // A whole HTTP answer whose status tells of no success (badServerResponse).
    static URLError httpStatus(int status);

    Code code() const { return code_; }
    int rawValue() const { return static_cast<int>(code_); }
    // The HTTP status of an answer refused for it; none for a failed transfer.
    std::optional<int> httpStatusCode() const { return httpStatus_; }

    // The Chinese text shown to the user for this error.
    QString localizedMessage() const;
    const char* what() const noexcept override;

    // The URL-loading code for a Qt network failure.
    static Code codeFor(QNetworkReply::NetworkError error);

    // The failure of a finished reply, or nothing when an HTTP answer arrived whole, whatever
    // its status: a 404 or 500 is the server's answer, not a failed transfer.
    static std::optional<URLError> fromReply(const QNetworkReply& reply);

    friend bool operator==(const URLError& a, const URLError& b) { return a.code_ == b.code_; }

private:
    Code code_;
    std::optional<int> httpStatus_;
    QByteArray what_;
};

} // namespace orvane
