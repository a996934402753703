/*
 * Builds the exception for aria2 calls that fail on the client's side. The factories decide which
 * fields carry data, and the constructor renders the message once, so what() hands out bytes that
 * the object itself owns.
 */
#include "downloads/Aria2ClientError.h"

namespace orvane {

Aria2ClientError::Aria2ClientError(Kind kind, int statusCode, QString detail)
    : kind_(kind)
    , statusCode_(statusCode)
    , detail_(std::move(detail))
{
    // Runs in the body because localizedDescription() reads the members initialised above; what()
    // is noexcept and only returns the stored bytes.
    what_ = localizedDescription().toUtf8();
}

Aria2ClientError Aria2ClientError::parameterEncoding(QString detail)
{
    return Aria2ClientError(Kind::parameterEncoding, 0, std::move(detail));
}

Aria2ClientError Aria2ClientError::unacceptableStatus(int statusCode)
{
    return Aria2ClientError(Kind::unacceptableStatus, statusCode, {});
}

Aria2ClientError Aria2ClientError::serialization(QString detail)
{
    return Aria2ClientError(Kind::serialization, 0, std::move(detail));
}

QString Aria2ClientError::localizedDescription() const
{
    switch (kind_) {
    case Kind::parameterEncoding:
        return QStringLiteral("The request could not be encoded: %1").arg(detail_);
    case Kind::unacceptableStatus:
        return QStringLiteral("Response status code was unacceptable: %1.").arg(statusCode_);
    case Kind::serialization:
        return QStringLiteral("The answer could not be decoded: %1").arg(detail_);
    }
    return {};
}

} // namespace orvane
