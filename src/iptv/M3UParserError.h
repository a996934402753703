#pragma once

#include "core/net/URLError.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace orvane {

// Why a playlist could not be read.
class M3UParserError : public std::exception
{
public:
    enum class Case
    {
        networkError,
        invalidFormat,
        emptyContent,
        encodingError,
        // The body is larger than a playlist may be; refused while it downloads.
        tooLarge,
    };

    static M3UParserError networkError(QString message) { return {Case::networkError, std::move(message)}; }
    // A download that failed, its message the failure's own.
    static M3UParserError networkError(const URLError& failure)
    {
        M3UParserError error(Case::networkError, failure.localizedMessage());
        error.failure_ = failure;
        return error;
    }
    static M3UParserError invalidFormat() { return {Case::invalidFormat, {}}; }
    static M3UParserError emptyContent() { return {Case::emptyContent, {}}; }
    static M3UParserError encodingError() { return {Case::encodingError, {}}; }
    static M3UParserError tooLarge() { return {Case::tooLarge, {}}; }

    Case kind() const { return kind_; }
    // What networkError carries; empty for the others.
    const QString& message() const { return message_; }
    // The download's failure behind a network error, when it came from one.
    const std::optional<URLError>& downloadFailure() const { return failure_; }

    // From the string table ("m3u.error.network" and its siblings).
    QString localizedDescription() const;
    // The case and its payload, as log lines show the error: networkError("...").
    QString debugDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

    // The text of a string-table key, or the built-in text when the table has none.
    static QString localizedText(const char* key);

    friend bool operator==(const M3UParserError& a, const M3UParserError& b)
    {
        return a.kind_ == b.kind_ && a.message_ == b.message_;
    }

private:
    M3UParserError(Case kind, QString message);

    Case kind_;
    QString message_;
    std::optional<URLError> failure_;
    QByteArray what_;
};

} // namespace orvane
