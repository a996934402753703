#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// Why a sign-in failed, reduced to the six things the login form can tell the user. A
// small value: it can be thrown, copied and compared.
class LoginError : public std::exception
{
public:
    enum class Kind
    {
        // The server answered with a status of 500 or more (statusCode()).
        serverError,
        // Anything else; description() reaches only the log.
        unknownError,
        // The server answered 401.
        invalidCredentials,
        // The request timed out or the connection was lost.
        networkTimeout,
        // The address is malformed or unsupported.
        invalidServerURL,
        // The address is well formed but its host cannot be found or refuses the connection:
        // the viewer must hear that the server is not there, not that the address is wrong.
        serverUnreachable,
    };

    static LoginError serverError(int statusCode);
    static LoginError unknownError(QString description);
    static LoginError invalidCredentials();
    static LoginError networkTimeout();
    static LoginError invalidServerURL();
    static LoginError serverUnreachable();

    Kind kind() const { return kind_; }
    // The status of serverError; 0 for the other kinds.
    int statusCode() const { return statusCode_; }
    // The description of unknownError; empty for the other kinds.
    const QString& description() const { return description_; }

    // For logs: "serverError(503)", "unknownError(\"...\")", "networkTimeout".
    QString toString() const;
    const char* what() const noexcept override;

    // Equal when of the same kind with the same status code and description.
    friend bool operator==(const LoginError& a, const LoginError& b)
    {
        return a.kind_ == b.kind_ && a.statusCode_ == b.statusCode_ && a.description_ == b.description_;
    }

private:
    LoginError(Kind kind, int statusCode, QString description);

    Kind kind_;
    int statusCode_;
    QString description_;
    QByteArray what_;
};

namespace LoginErrorClassifier {

// Reduces the failure of a sign-in attempt to a LoginError; never throws. A LoginError is
// handed back as it is.
LoginError classify(const std::exception& error);
// The same for a caught failure of any type; one that is not a std::exception (or no
// failure at all) is an unknownError.
LoginError classify(std::exception_ptr error);

} // namespace LoginErrorClassifier

namespace LoginErrorMessages {

// The user's text in the language of the process's current locale.
QString message(const LoginError& error);
// Chinese when the locale identifier begins with "zh" (zh, zh_TW, zh-Hans_CN), else English.
QString message(const LoginError& error, const QString& localeIdentifier);

} // namespace LoginErrorMessages

} // namespace orvane
