#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// A failure told by its domain text and code, with a text for the user. Code that reports
// playback or sign-in failures to the error handler throws these with the domains
// "PlayerError" and "AuthenticationError"; a URL-loading failure may also arrive in this
// form, under urlErrorDomain.
class DomainError : public std::exception
{
public:
    inline static const QString urlErrorDomain = QStringLiteral("NSURLErrorDomain");

    DomainError(QString domain, int code, QString localizedDescription)
        : domain_(std::move(domain))
        , code_(code)
        , localizedDescription_(std::move(localizedDescription))
        , what_(localizedDescription_.toUtf8())
    {}

    const QString& domain() const { return domain_; }
    int code() const { return code_; }
    const QString& localizedDescription() const { return localizedDescription_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString domain_;
    int code_;
    QString localizedDescription_;
    QByteArray what_;
};

} // namespace orvane
