/*
 * Pins two fixed tables of URLError: the Chinese text and raw number that belong to a code, and
 * the code that codeFor() picks for a Qt network error. Both tests walk a local array of rows with
 * EXPECT, so one wrong row is reported without hiding those after it.
 */
#include "core/net/URLError.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using namespace orvane;
using Code = URLError::Code;

// The numbers are what the login error classifier and the error handler compare against.
TEST(URLError, UserTextsAndNumbersByCode)
{
    // Set up before the loop, since the expected texts are the Chinese ones and localizedMessage()
    // is called there.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    struct Row
    {
        Code code;
        int number;
        const char* text;
    };
    // The last four codes share one general text, so for them only the number tells a cancelled
    // request (-999) from an unknown error (-1).
    const Row rows[] = {
        {Code::badURL, -1000, "无效的URL地址"},
        {Code::timedOut, -1001, "连接超时"},
        {Code::cannotFindHost, -1003, "无法找到服务器"},
        {Code::cannotConnectToHost, -1004, "无法连接到服务器"},
        {Code::networkConnectionLost, -1005, "网络连接丢失"},
        {Code::notConnectedToInternet, -1009, "没有网络连接"},
        {Code::badServerResponse, -1011, "服务器响应错误"},
        {Code::userCancelledAuthentication, -1012, "用户取消了认证"},
        {Code::userAuthenticationRequired, -1013, "需要用户认证"},
        {Code::cancelled, -999, "网络错误"},
        {Code::unsupportedURL, -1002, "网络错误"},
        {Code::fileDoesNotExist, -1100, "网络错误"},
        {Code::unknown, -1, "网络错误"},
    };
    for (const Row& row : rows) {
        const URLError error(row.code);
        EXPECT_EQ(error.localizedMessage(), QString::fromUtf8(row.text)) << row.number;
        EXPECT_EQ(error.rawValue(), row.number);
    }
}

TEST(URLError, QtNetworkErrorsMapToURLCodes)
{
    using E = QNetworkReply::NetworkError;
    const std::pair<E, Code> rows[] = {
        {E::HostNotFoundError, Code::cannotFindHost},
        {E::ConnectionRefusedError, Code::cannotConnectToHost},
        {E::RemoteHostClosedError, Code::networkConnectionLost},
        {E::TimeoutError, Code::timedOut},
        {E::OperationCanceledError, Code::cancelled},
        {E::ProtocolUnknownError, Code::unsupportedURL},
        {E::NetworkSessionFailedError, Code::notConnectedToInternet},
        {E::AuthenticationRequiredError, Code::userAuthenticationRequired},
        {E::SslHandshakeFailedError, Code::secureConnectionFailed},
        {E::UnknownNetworkError, Code::unknown},
    };
    for (const auto& [error, code] : rows)
        EXPECT_EQ(URLError::codeFor(error), code) << error;
}
