/*
 * Builds the error's message from its code and detail and keeps a UTF-8 copy of it.
 * localizedDescription translates anew at each call, while what returns the copy made when the
 * error was created.
 */
#include "restiva/RestivaError.h"

#include <QCoreApplication>

namespace orvane {

RestivaError::RestivaError(Code code, QString detail, QNetworkReply::NetworkError networkError)
    : code_(code)
    , detail_(std::move(detail))
    , networkError_(networkError)
{
    // what() is noexcept and returns a bare pointer, so the text is built here and lives as long
    // as the error does.
    what_ = localizedDescription().toUtf8();
}

RestivaError RestivaError::unacceptableStatus(int statusCode)
{
    // The status is kept twice: as text in detail_ for the message, so 404 ends it with "404.",
    // and as a number for callers that branch on it.
    RestivaError error(Code::UnacceptableStatusCode, QString::number(statusCode));
    error.statusCode_ = statusCode;
    error.what_ = error.localizedDescription().toUtf8();
    return error;
}

QString RestivaError::localizedDescription() const
{
    // There is no default case, so a compiler can warn when a new Code has no message.
    switch (code_) {
    case Code::InvalidUrl:
        return QCoreApplication::translate("RestivaError", "URL is not valid: %1").arg(detail_);
    case Code::ParameterEncodingFailed:
        return QCoreApplication::translate("RestivaError", "Parameters could not be encoded: %1")
            .arg(detail_);
    case Code::ResponseSerializationFailed:
        return QCoreApplication::translate(
            "RestivaError", "Response could not be serialized, input data was nil or zero length.");
    case Code::TransportFailed:
        return QCoreApplication::translate("RestivaError", "The request failed: %1").arg(detail_);
    case Code::Cancelled:
        return QCoreApplication::translate("RestivaError", "The request was cancelled.");
    case Code::DecodingFailed:
        return QCoreApplication::translate("RestivaError", "The answer could not be decoded: %1")
            .arg(detail_);
    case Code::UnacceptableStatusCode:
        return QCoreApplication::translate("RestivaError", "Response status code was unacceptable: %1.")
            .arg(detail_);
    case Code::AnswerTooLarge:
        return QCoreApplication::translate("RestivaError", "The server's answer is too large");
    case Code::EncodingFailed:
        return QCoreApplication::translate("RestivaError", "The value could not be encoded as JSON: %1")
            .arg(detail_);
    }
    // Reached only by a value outside the enumerators.
    return detail_;
}

const char* RestivaError::what() const noexcept
{
    return what_.constData();
}

} // namespace orvane
