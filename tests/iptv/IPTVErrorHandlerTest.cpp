// Every IPTV failure as the alert the viewer reads, and the three IPTV log lines.

#include "iptv/IPTVErrorHandler.h"
#include "core/net/URLError.h"
#include "core/platform/Log.h"
#include "iptv/M3UParserError.h"
#include "model/IPTVServiceError.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using Severity = IPTVErrorHandler::AlertSeverity;

// Pins how each kind of failure becomes an alert and how the handler words its log lines. The
// alert tests compare complete values under a fixed Chinese interface language, so a change of
// title, message or severity shows up here. The log test captures what the handler writes and
// compares the complete sequence, so an extra, lost or reordered line fails too. The tests share
// no state: the language scope and the log sink live only as long as the test that creates them.
TEST(IPTVErrorHandler, EveryFailureHasItsAlert)
{
    // Must stand before the two descriptions below: they are localized text, and they have to be
    // in the same language as the literals in the table.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const QString parserText = M3UParserError::invalidFormat().localizedDescription();
    const QString tooLargeText = M3UParserError::tooLarge().localizedDescription();
    struct Row
    {
        std::exception_ptr error;
        const char* title;
        QString message;
        Severity severity;
    };
    // Takes the error by value with its concrete type, because make_exception_ptr stores the
    // static type it is given. A parameter of a common base class would slice the error, and the
    // handler could no longer tell the kinds apart.
    const auto make = [](auto error) { return std::make_exception_ptr(error); };
    // The same parser failure reads differently by the way it arrives. Bare, invalidFormat has a
    // title of its own; carried by a service parsingError it becomes the general parsing alert
    // with a prefix before the text. An error outside the known types keeps its what() text under
    // the unknown title.
    const Row rows[] = {
        {make(IPTVServiceError::networkError("部分数据源刷新失败:\nA: x\nB: y")), "网络错误",
         "部分数据源刷新失败:\nA: x\nB: y", Severity::error},
        {make(IPTVServiceError::parsingError(parserText)), "解析错误", "播放列表格式不正确: " + parserText,
         Severity::error},
        {make(IPTVServiceError::databaseError("disk full")), "数据库错误", "disk full", Severity::error},
        {make(IPTVServiceError::dataSourceNotFound()), "数据源不存在", "请检查数据源是否已被删除",
         Severity::warning},
        {make(IPTVServiceError::invalidUrl()), "无效的URL", "请检查URL格式是否正确", Severity::error},
        {make(IPTVServiceError::duplicateDataSource()), "数据源已存在", "该URL的数据源已经添加过了",
         Severity::warning},
        {make(M3UParserError::invalidFormat()), "格式错误", "不是有效的M3U播放列表格式", Severity::error},
        {make(M3UParserError::emptyContent()), "内容为空", "播放列表没有包含任何频道", Severity::warning},
        {make(M3UParserError::encodingError()), "编码错误", "无法识别播放列表的文字编码", Severity::error},
        {make(M3UParserError::networkError("连接超时")), "网络错误", "连接超时", Severity::error},
        // Too large is said as such, also when the service carries it as a parsing error.
        {make(M3UParserError::tooLarge()), "播放列表太大", tooLargeText, Severity::error},
        {make(IPTVServiceError::parsingError(tooLargeText, make(M3UParserError::tooLarge()))), "播放列表太大",
         tooLargeText, Severity::error},
        {make(IPTVServiceError::parsingError(parserText, make(M3UParserError::invalidFormat()))), "解析错误",
         "播放列表格式不正确: " + parserText, Severity::error},
        {make(URLError(URLError::Code::badURL)), "无效的URL", "请检查URL格式是否正确", Severity::error},
        {make(URLError(URLError::Code::timedOut)), "连接超时", "请检查网络连接或稍后重试", Severity::error},
        {make(URLError(URLError::Code::cannotFindHost)), "无法找到服务器", "请检查URL是否正确",
         Severity::error},
        {make(URLError(URLError::Code::cannotConnectToHost)), "无法连接到服务器", "服务器可能暂时不可用",
         Severity::error},
        {make(URLError(URLError::Code::networkConnectionLost)), "网络连接丢失", "请检查网络连接",
         Severity::error},
        {make(URLError(URLError::Code::notConnectedToInternet)), "没有网络连接", "请检查网络设置",
         Severity::error},
        {make(URLError(URLError::Code::badServerResponse)), "服务器响应错误", "服务器返回了无效的响应",
         Severity::error},
        {make(URLError(URLError::Code::userAuthenticationRequired)), "网络错误", "需要用户认证",
         Severity::error},
        {make(std::runtime_error("broken pipe")), "未知错误", "broken pipe", Severity::error},
    };
    for (const Row& row : rows) {
        const auto alert = IPTVErrorHandler::alertInfo(row.error);
        // A failed row does not stop the loop, so one run shows all wrong rows; the streamed title
        // tells which row it was.
        EXPECT_EQ(alert,
                  (IPTVErrorHandler::AlertInfo{QString::fromUtf8(row.title), row.message, row.severity}))
            << row.title << " / " << alert.message.toStdString();
    }
}

TEST(IPTVErrorHandler, SuccessAlertsHaveADefaultMessage)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    // With one argument the message falls back to the default text; the severity is success.
    EXPECT_EQ(IPTVErrorHandler::successAlert("Done"),
              (IPTVErrorHandler::AlertInfo{"Done", "操作完成", Severity::success}));
    EXPECT_EQ(IPTVErrorHandler::successAlert("Done", "所有数据源已更新").message, "所有数据源已更新");
}

TEST(IPTVErrorHandler, LogLinesCarryThePrefixesAndTheErrorCase)
{
    // Has to exist before the first logging call, since the entries are read from it afterwards.
    log::CaptureSink logs;
    IPTVErrorHandler::logError("Delete data source", IPTVServiceError::databaseError("disk full"));
    IPTVErrorHandler::logError("Play channel", IPTVServiceError::invalidUrl(), QStringLiteral("CCTV-1"));
    IPTVErrorHandler::logError("Add data source", M3UParserError::emptyContent(), QStringLiteral("Mine"));
    IPTVErrorHandler::logSuccess("Load channels");
    IPTVErrorHandler::logSuccess("Load channels", QStringLiteral("12 channels loaded"));
    IPTVErrorHandler::logOperation("Refresh");
    IPTVErrorHandler::logOperation("Refresh", QStringLiteral("Mine"));

    const QStringList messages = [&] {
        QStringList found;
        // Drops everything up to the first space, so the comparison starts at the symbol and does
        // not depend on what leads the entry.
        for (const QString& entry : logs.entries())
            found.append(entry.section(QLatin1Char(' '), 1));
        return found;
    }();
    // An error case with a payload is written with it in quotes, one without as its bare name. The
    // optional detail stands in brackets for errors and operations but after a dash for successes.
    EXPECT_EQ(messages, (QStringList{
                            "❌ IPTV Error - Delete data source: databaseError(\"disk full\")",
                            "❌ IPTV Error - Play channel [CCTV-1]: invalidUrl",
                            "❌ IPTV Error - Add data source [Mine]: emptyContent",
                            "✅ IPTV Success - Load channels",
                            "✅ IPTV Success - Load channels - 12 channels loaded",
                            "🔄 IPTV Operation - Refresh",
                            "🔄 IPTV Operation - Refresh [Mine]",
                        }));
}
