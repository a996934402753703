#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// The failures of the IPTV service, thrown by the operations of IPTVServiceProtocol.
class IPTVServiceError : public std::exception
{
public:
    enum class Case
    {
        networkError,
        parsingError,
        databaseError,
        dataSourceNotFound,
        invalidUrl,
        duplicateDataSource,
    };

    static IPTVServiceError networkError(QString message) { return {Case::networkError, std::move(message)}; }
    static IPTVServiceError parsingError(QString message) { return {Case::parsingError, std::move(message)}; }
    // A parsing error with the parser's own error behind it.
    static IPTVServiceError parsingError(QString message, std::exception_ptr cause)
    {
        IPTVServiceError error(Case::parsingError, std::move(message));
        error.cause_ = std::move(cause);
        return error;
    }
    static IPTVServiceError databaseError(QString message)
    {
        return {Case::databaseError, std::move(message)};
    }
    static IPTVServiceError dataSourceNotFound() { return {Case::dataSourceNotFound, {}}; }
    static IPTVServiceError invalidUrl() { return {Case::invalidUrl, {}}; }
    static IPTVServiceError duplicateDataSource() { return {Case::duplicateDataSource, {}}; }

    Case kind() const { return kind_; }
    // What networkError, parsingError and databaseError carry; empty for the others.
    const QString& message() const { return message_; }
    // The error a parsingError was made from, when it carries one; alerts are told from it.
    const std::exception_ptr& cause() const { return cause_; }

    // The text the user reads, for example "解析错误: " followed by the message.
    QString localizedDescription() const;
    // The case and its payload, as log lines show the error: parsingError("...").
    QString debugDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

    friend bool operator==(const IPTVServiceError& a, const IPTVServiceError& b)
    {
        return a.kind_ == b.kind_ && a.message_ == b.message_;
    }

private:
    IPTVServiceError(Case kind, QString message);

    Case kind_;
    QString message_;
    QByteArray what_;
    std::exception_ptr cause_;
};

} // namespace orvane
