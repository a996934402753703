#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace orvane {

class IPTVServiceError;

// Turns any IPTV failure into the alert the screens show, and writes the IPTV log lines.
// Holds no state; callable from any thread.
class IPTVErrorHandler
{
public:
    IPTVErrorHandler() = delete;

    enum class AlertSeverity
    {
        info,
        warning,
        error,
        success,
    };

    struct AlertInfo
    {
        QString title;
        QString message;
        AlertSeverity severity = AlertSeverity::error;

        friend bool operator==(const AlertInfo&, const AlertInfo&) = default;
    };

    // By the error's type: the IPTV service's, the playlist parser's, a URL-loading failure,
    // or anything else ("未知错误").
    static AlertInfo alertInfo(const std::exception& error);
    static AlertInfo alertInfo(std::exception_ptr error);
    // Without a message: "操作完成".
    static AlertInfo successAlert(QString title, std::optional<QString> message = std::nullopt);

    // "❌ IPTV Error - <operation>[ [<context>]]: <the error's case and payload>"
    static void logError(const QString& operation, const std::exception& error,
                         const std::optional<QString>& context = std::nullopt);
    // Logs the failure as logError() does and answers its alert.
    static AlertInfo logFailure(const QString& operation, std::exception_ptr failure,
                                const std::optional<QString>& context = std::nullopt);
    // "✅ IPTV Success - <operation>[ - <details>]"
    static void logSuccess(const QString& operation, const std::optional<QString>& details = std::nullopt);
    // "🔄 IPTV Operation - <operation>[ [<context>]]"
    static void logOperation(const QString& operation, const std::optional<QString>& context = std::nullopt);

    // The error as one line of a longer text the viewer reads: its localised description, but
    // for a playlist that could not be downloaded the download's failure.
    static QString failureText(const IPTVServiceError& error);

    // The error as log lines show it: for the IPTV errors their case and payload.
    static QString describe(const std::exception& error);
};

} // namespace orvane
