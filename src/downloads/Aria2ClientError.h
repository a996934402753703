#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// A call to the aria2 daemon that failed on our side of the wire: a parameter that has no JSON
// form (nothing was sent), an HTTP status outside 2xx without a JSON-RPC error in its body, or
// an answer that is not a JSON-RPC answer of the expected shape. The daemon's own errors are
// DomainError ("Aria2Error"); transport failures are URLError.
class Aria2ClientError : public std::exception
{
public:
    enum class Kind
    {
        parameterEncoding,
        unacceptableStatus,
        serialization,
    };

    static Aria2ClientError parameterEncoding(QString detail);
    static Aria2ClientError unacceptableStatus(int statusCode);
    static Aria2ClientError serialization(QString detail);

    Kind kind() const { return kind_; }
    // The refused status for unacceptableStatus; 0 otherwise.
    int statusCode() const { return statusCode_; }
    // What did not fit: the parameter's kind, or where in the answer decoding stopped.
    const QString& detail() const { return detail_; }

    QString localizedDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    Aria2ClientError(Kind kind, int statusCode, QString detail);

    Kind kind_;
    int statusCode_;
    QString detail_;
    QByteArray what_;
};

} // namespace orvane
