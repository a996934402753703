/*
 * Turns exceptions from playlist and source operations into titled, graded alerts for the viewer,
 * and into log lines for diagnosis. The public alert functions find the exception's dynamic type
 * and pass it to one mapping per error family: service, parser or URL. A service error may carry
 * the parser error that caused it, so that cause is unpacked first and a failed download reads the
 * same whether it arrives wrapped or bare. Viewer texts are translated in the "Orvane" context,
 * while log lines use the errors' debug descriptions where there are any. Nothing is kept between
 * calls.
 */
#include "iptv/IPTVErrorHandler.h"

#include <QCoreApplication>

#include <optional>

#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "iptv/M3UParserError.h"
#include "model/IPTVServiceError.h"

namespace orvane {

namespace {

using AlertInfo = IPTVErrorHandler::AlertInfo;
using Severity = IPTVErrorHandler::AlertSeverity;

// The HTTP status in the viewer's words; the server's own reason phrase is not shown.
QString httpStatusWords(int status)
{
    // Statuses with their own wording come first, and the ranges below catch the rest: 404 has its
    // own text, 418 falls to the general 4xx text, 507 to the general 5xx text, and 302 to the
    // last line.
    switch (status) {
    case 400:
        return QCoreApplication::translate("Orvane", "请求无效");
    case 401:
        return QCoreApplication::translate("Orvane", "需要登录");
    case 403:
        return QCoreApplication::translate("Orvane", "禁止访问");
    case 404:
        return QCoreApplication::translate("Orvane", "找不到该地址");
    case 408:
        return QCoreApplication::translate("Orvane", "请求超时");
    case 410:
        return QCoreApplication::translate("Orvane", "该地址已不存在");
    case 429:
        return QCoreApplication::translate("Orvane", "请求过多");
    case 500:
        return QCoreApplication::translate("Orvane", "服务器内部错误");
    case 502:
        return QCoreApplication::translate("Orvane", "网关错误");
    case 503:
        return QCoreApplication::translate("Orvane", "服务暂不可用");
    case 504:
        return QCoreApplication::translate("Orvane", "网关超时");
    default:
        break;
    }
    if (status >= 400 && status < 500)
        return QCoreApplication::translate("Orvane", "请求被拒绝");
    if (status >= 500 && status < 600)
        return QCoreApplication::translate("Orvane", "服务器出错");
    return QCoreApplication::translate("Orvane", "意外的回答");
}

// What went wrong with a playlist's download, as the viewer reads it: the HTTP status of a
// refused answer in words, else the failure's own message.
QString downloadFailureText(const M3UParserError& error)
{
    // The status exists only when a server answered; a download that failed without one falls
    // through to the error's own message.
    const auto& failure = error.downloadFailure();
    if (failure && failure->httpStatusCode()) {
        const int status = *failure->httpStatusCode();
        // Both values go into one arg() call, so they are substituted in a single pass. A 404
        // gives "服务器回答 404：找不到该地址".
        return QCoreApplication::translate("Orvane", "服务器回答 %1：%2")
            .arg(QString::number(status), httpStatusWords(status));
    }
    return error.message();
}

// Declared ahead because serviceAlert() hands oversized playlists to it, while its definition
// comes further down.
AlertInfo parserAlert(const M3UParserError& error);

// Shared by serviceAlert() and parserAlert(), so a download failure has the same title, text and
// severity by either route.
AlertInfo downloadAlert(const M3UParserError& error)
{
    return {QCoreApplication::translate("Orvane", "网络错误"), downloadFailureText(error), Severity::error};
}

// The parser's error a parsing error of the service was made from, if any.
std::optional<M3UParserError> parserErrorBehind(const IPTVServiceError& error)
{
    // The null check must come before the rethrow: std::rethrow_exception() requires a non-null
    // pointer.
    if (error.kind() != IPTVServiceError::Case::parsingError || !error.cause())
        return std::nullopt;
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught by type. The
    // result is a copy, which outlives the handler; a cause of any other type is swallowed here
    // and ends as no value.
    try {
        std::rethrow_exception(error.cause());
    } catch (const M3UParserError& cause) {
        return cause;
    } catch (...) {
    }
    return std::nullopt;
}

// The parser's network error behind a service's parsing error, when that is what it carries.
std::optional<M3UParserError> downloadFailureOf(const IPTVServiceError& error)
{
    // Narrows the cause to a download failure, so callers can tell "could not be fetched" from
    // "was fetched but could not be used".
    auto cause = parserErrorBehind(error);
    if (cause && cause->kind() == M3UParserError::Case::networkError)
        return cause;
    return std::nullopt;
}

AlertInfo serviceAlert(const IPTVServiceError& error)
{
    using Case = IPTVServiceError::Case;
    // A playlist that could not be downloaded is reported as what it is, not as a malformed one.
    if (const auto download = downloadFailureOf(error))
        return downloadAlert(*download);
    // Download failures have already returned above, so the parsing case here deals with the
    // remaining causes: an oversized playlist gets the parser's own alert, and any other cause, or
    // none, gets the general format text with the service's message appended.
    switch (error.kind()) {
    case Case::networkError:
        return {QCoreApplication::translate("Orvane", "网络错误"), error.message(), Severity::error};
    case Case::parsingError:
        // A playlist refused for its size is not a malformed one.
        if (const auto cause = parserErrorBehind(error);
            cause && cause->kind() == M3UParserError::Case::tooLarge)
            return parserAlert(*cause);
        return {QCoreApplication::translate("Orvane", "解析错误"),
                QCoreApplication::translate("Orvane", "播放列表格式不正确: ") + error.message(),
                Severity::error};
    case Case::databaseError:
        return {QCoreApplication::translate("Orvane", "数据库错误"), error.message(), Severity::error};
    case Case::dataSourceNotFound:
        return {QCoreApplication::translate("Orvane", "数据源不存在"),
                QCoreApplication::translate("Orvane", "请检查数据源是否已被删除"), Severity::warning};
    case Case::invalidUrl:
        return {QCoreApplication::translate("Orvane", "无效的URL"),
                QCoreApplication::translate("Orvane", "请检查URL格式是否正确"), Severity::error};
    case Case::duplicateDataSource:
        return {QCoreApplication::translate("Orvane", "数据源已存在"),
                QCoreApplication::translate("Orvane", "该URL的数据源已经添加过了"), Severity::warning};
    }
    // The switch has no default, which lets a compiler warn when a new case lacks an alert. A
    // value that matches no case yields an empty alert.
    return {};
}

// Reached directly for a bare parser error, and from serviceAlert() only for an oversized
// playlist. An empty playlist is a warning; the other kinds are errors.
AlertInfo parserAlert(const M3UParserError& error)
{
    using Case = M3UParserError::Case;
    switch (error.kind()) {
    case Case::invalidFormat:
        return {QCoreApplication::translate("Orvane", "格式错误"),
                QCoreApplication::translate("Orvane", "不是有效的M3U播放列表格式"), Severity::error};
    case Case::emptyContent:
        return {QCoreApplication::translate("Orvane", "内容为空"),
                QCoreApplication::translate("Orvane", "播放列表没有包含任何频道"), Severity::warning};
    case Case::encodingError:
        return {QCoreApplication::translate("Orvane", "编码错误"),
                QCoreApplication::translate("Orvane", "无法识别播放列表的文字编码"), Severity::error};
    case Case::networkError:
        return downloadAlert(error);
    case Case::tooLarge:
        return {QCoreApplication::translate("Orvane", "播放列表太大"), error.localizedDescription(),
                Severity::error};
    }
    return {};
}

AlertInfo urlAlert(const URLError& error)
{
    using Code = URLError::Code;
    // The lambda receives its texts as variables, which the translation extractor cannot see. Each
    // literal passed to it therefore needs QT_TRANSLATE_NOOP with the same "Orvane" context, or it
    // would be missing from the translation files.
    const auto alert = [](const char* title, const char* message) {
        return AlertInfo{QCoreApplication::translate("Orvane", title),
                         QCoreApplication::translate("Orvane", message), Severity::error};
    };
    switch (error.code()) {
    case Code::badURL:
        return alert(QT_TRANSLATE_NOOP("Orvane", "无效的URL"),
                     QT_TRANSLATE_NOOP("Orvane", "请检查URL格式是否正确"));
    case Code::timedOut:
        return alert(QT_TRANSLATE_NOOP("Orvane", "连接超时"),
                     QT_TRANSLATE_NOOP("Orvane", "请检查网络连接或稍后重试"));
    case Code::cannotFindHost:
        return alert(QT_TRANSLATE_NOOP("Orvane", "无法找到服务器"),
                     QT_TRANSLATE_NOOP("Orvane", "请检查URL是否正确"));
    case Code::cannotConnectToHost:
        return alert(QT_TRANSLATE_NOOP("Orvane", "无法连接到服务器"),
                     QT_TRANSLATE_NOOP("Orvane", "服务器可能暂时不可用"));
    case Code::networkConnectionLost:
        return alert(QT_TRANSLATE_NOOP("Orvane", "网络连接丢失"),
                     QT_TRANSLATE_NOOP("Orvane", "请检查网络连接"));
    case Code::notConnectedToInternet:
        return alert(QT_TRANSLATE_NOOP("Orvane", "没有网络连接"),
                     QT_TRANSLATE_NOOP("Orvane", "请检查网络设置"));
    case Code::badServerResponse:
        return alert(QT_TRANSLATE_NOOP("Orvane", "服务器响应错误"),
                     QT_TRANSLATE_NOOP("Orvane", "服务器返回了无效的响应"));
    // Codes without a wording of their own keep the general network title and show the error's own
    // message.
    default:
        return {QCoreApplication::translate("Orvane", "网络错误"), error.localizedMessage(), Severity::error};
    }
}

QString localizedDescription(const std::exception& error)
{
    // The cast finds a DomainError from a plain std::exception reference; other exceptions have
    // only what(), read as UTF-8.
    if (const auto* domain = dynamic_cast<const DomainError*>(&error))
        return domain->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

AlertInfo IPTVErrorHandler::alertInfo(const std::exception& error)
{
    // The dynamic type picks the mapping, so callers may pass a base reference. A type outside
    // these three families gets the unknown-error title with its own description.
    if (const auto* service = dynamic_cast<const IPTVServiceError*>(&error))
        return serviceAlert(*service);
    if (const auto* parser = dynamic_cast<const M3UParserError*>(&error))
        return parserAlert(*parser);
    if (const auto* url = dynamic_cast<const URLError*>(&error))
        return urlAlert(*url);
    return {QCoreApplication::translate("Orvane", "未知错误"), localizedDescription(error), Severity::error};
}

AlertInfo IPTVErrorHandler::alertInfo(std::exception_ptr error)
{
    // The pointer must not be null, as it is rethrown to recover the type. The call in the handler
    // takes the reference overload, so this does not recurse. Something thrown that is not a
    // std::exception has no text to show, hence the empty message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return alertInfo(thrown);
    } catch (...) {
        return {QCoreApplication::translate("Orvane", "未知错误"), QString(), Severity::error};
    }
}

AlertInfo IPTVErrorHandler::successAlert(QString title, std::optional<QString> message)
{
    // The default text replaces only an absent message; a message that is present but empty stays
    // empty.
    return {std::move(title), message.value_or(QCoreApplication::translate("Orvane", "操作完成")),
            Severity::success};
}

IPTVErrorHandler::AlertInfo IPTVErrorHandler::logFailure(const QString& operation, std::exception_ptr failure,
                                                         const std::optional<QString>& context)
{
    // The failure is rethrown here for the log and once more inside alertInfo() for the alert, so
    // it must not be null. The catch-all keeps a failure that is not a std::exception from
    // escaping: it is not logged, but the caller still gets the unknown-error alert.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logError(operation, error, context);
    } catch (...) {
    }
    return alertInfo(failure);
}

QString IPTVErrorHandler::failureText(const IPTVServiceError& error)
{
    // The one-line counterpart of serviceAlert() for download failures, with the alert's title as
    // a prefix: a 404 reads "网络错误: 服务器回答 404：找不到该地址".
    if (const auto download = downloadFailureOf(error))
        return QCoreApplication::translate("Orvane", "网络错误: ") + downloadFailureText(*download);
    return error.localizedDescription();
}

QString IPTVErrorHandler::describe(const std::exception& error)
{
    // Meant for the log, so it prefers debug descriptions to the translated viewer texts; other
    // types, URLError included, give what().
    if (const auto* service = dynamic_cast<const IPTVServiceError*>(&error))
        return service->debugDescription();
    if (const auto* parser = dynamic_cast<const M3UParserError*>(&error))
        return parser->debugDescription();
    return QString::fromUtf8(error.what());
}

void IPTVErrorHandler::logError(const QString& operation, const std::exception& error,
                                const std::optional<QString>& context)
{
    // With operation "load" and context "A" the line reads "❌ IPTV Error - load [A]: " followed by
    // the description; without a context the brackets are left out.
    QString message = QStringLiteral("❌ IPTV Error - ") + operation;
    if (context)
        message += QStringLiteral(" [") + *context + QLatin1Char(']');
    ORV_LOG("logError(_:_:context:)", message + QStringLiteral(": ") + describe(error));
}

void IPTVErrorHandler::logSuccess(const QString& operation, const std::optional<QString>& details)
{
    QString message = QStringLiteral("✅ IPTV Success - ") + operation;
    if (details)
        message += QStringLiteral(" - ") + *details;
    ORV_LOG("logSuccess(_:details:)", message);
}

void IPTVErrorHandler::logOperation(const QString& operation, const std::optional<QString>& context)
{
    QString message = QStringLiteral("🔄 IPTV Operation - ") + operation;
    if (context)
        message += QStringLiteral(" [") + *context + QLatin1Char(']');
    ORV_LOG("logOperation(_:context:)", message);
}

} // namespace orvane
