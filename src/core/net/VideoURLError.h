#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// Why a page link could not be turned into playable links. Only unsupportedPlatform is raised
// here: the other cases belong to a command-line extractor, which this app never runs.
class VideoURLError : public std::exception
{
public:
    enum class Case
    {
        unsupportedPlatform,
        commandFailed,
        executionError,
        ytDlpNotFound,
        noURLFound,
        invalidOutput,
    };

    static VideoURLError unsupportedPlatform(const QString& platformName);
    static VideoURLError commandFailed(const QString& message);
    // Carries the failing error's localised description.
    static VideoURLError executionError(const QString& errorDescription);
    static VideoURLError ytDlpNotFound();
    static VideoURLError noURLFound();
    static VideoURLError invalidOutput();

    Case kind() const { return kind_; }
    // The case's value: a platform's display name, a message or an error description.
    QString value() const { return value_; }

    // The string-table key of this case's description.
    QString descriptionKey() const;
    // The text under descriptionKey(), with the value filled in where the text has "%@".
    QString localizedDescription() const;
    const char* what() const noexcept override;

private:
    VideoURLError(Case kind, QString value);

    Case kind_;
    QString value_;
    QByteArray what_;
};

} // namespace orvane
