/*
 * Builds the exception for a link that gives no playable address. Each factory fixes a case and
 * its value, empty where the case has none; the constructor renders the what() text from both,
 * while the localised text is looked up anew at each call.
 */
#include "core/net/VideoURLError.h"

#include <QCoreApplication>

namespace orvane {

VideoURLError::VideoURLError(Case kind, QString value)
    : kind_(kind)
    , value_(std::move(value))
{
    // kind_ and value_ are already set here, as descriptionKey() needs. Rendered early so that the
    // noexcept what() has nothing to allocate. The platform "Unknown" gives
    // "error.unsupported_platform: Unknown"; an empty value leaves the key alone.
    what_ = (descriptionKey() + (value_.isEmpty() ? QString() : QStringLiteral(": ") + value_)).toUtf8();
}

VideoURLError VideoURLError::unsupportedPlatform(const QString& platformName)
{
    return {Case::unsupportedPlatform, platformName};
}

VideoURLError VideoURLError::commandFailed(const QString& message)
{
    return {Case::commandFailed, message};
}

VideoURLError VideoURLError::executionError(const QString& errorDescription)
{
    return {Case::executionError, errorDescription};
}

VideoURLError VideoURLError::ytDlpNotFound()
{
    return {Case::ytDlpNotFound, {}};
}

VideoURLError VideoURLError::noURLFound()
{
    return {Case::noURLFound, {}};
}

VideoURLError VideoURLError::invalidOutput()
{
    return {Case::invalidOutput, {}};
}

QString VideoURLError::descriptionKey() const
{
    switch (kind_) {
    case Case::unsupportedPlatform:
        return QStringLiteral("error.unsupported_platform");
    case Case::commandFailed:
        return QStringLiteral("error.command_execution_failed");
    case Case::executionError:
        return QStringLiteral("error.execution_error");
    case Case::ytDlpNotFound:
        return QStringLiteral("error.ytdlp_not_found");
    case Case::noURLFound:
        return QStringLiteral("error.video_url_not_found");
    case Case::invalidOutput:
        return QStringLiteral("error.invalid_output_format");
    }
    return {};
}

QString VideoURLError::localizedDescription() const
{
    const QByteArray key = descriptionKey().toUtf8();
    // With no translation installed, translate() returns the key itself, which has no "%@" to
    // fill.
    QString text = QCoreApplication::translate("Localizable", key.constData());
    const bool hasValue =
        kind_ == Case::unsupportedPlatform || kind_ == Case::commandFailed || kind_ == Case::executionError;
    if (hasValue)
        text.replace(QLatin1String("%@"), value_);
    return text;
}

const char* VideoURLError::what() const noexcept
{
    // The pointer belongs to this object, so a caller that outlives the exception must copy the
    // text.
    return what_.constData();
}

} // namespace orvane
