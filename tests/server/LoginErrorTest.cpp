/*
 * Checks how a failed login is reduced to a LoginError and then to a text for the user. Exceptions
 * of several types go through LoginErrorClassifier, which keeps a server status or a description
 * where the kind carries one. LoginErrorMessages then picks an English or Chinese sentence from
 * the kind and the locale. The last test fixes what makes two errors equal, on which the table
 * comparisons here rest, and how they are rendered for the log.
 */
#include "server/LoginError.h"

#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "restiva/RestivaError.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <stdexcept>

namespace orvane {
// Readable failures: the rendering the login manager logs.
void PrintTo(const LoginError& error, std::ostream* os)
{
    *os << error.toString().toStdString();
}
} // namespace orvane

using namespace orvane;

namespace {

// The detail text is the same for every row, so the rows can differ only by the network error.
// NoError stands for a transport failure with no underlying cause.
RestivaError transportFailure(QNetworkReply::NetworkError error)
{
    return RestivaError(RestivaError::Code::TransportFailed, QStringLiteral("transport text"), error);
}

// E must be the concrete exception type, because make_exception_ptr stores the static type it is
// given; passing a base reference would slice the object.
template <typename E>
std::exception_ptr failure(E error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace

TEST(LoginErrorClassifier, EveryFailureKindReducesToOneLoginError)
{
    // The generic texts are the network errors' own, which are Chinese here.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    // Named because the expected description is taken from the same object; the row checks that
    // the text is passed on, not how it is worded.
    const RestivaError forbidden = RestivaError::unacceptableStatus(403);
    const RestivaError undecodable(RestivaError::Code::DecodingFailed, QStringLiteral("not JSON"));
    const RestivaError noUnderlying = transportFailure(QNetworkReply::NoError);
    // The error is held as an exception_ptr so that different exception types fit in one table and
    // each can be both passed on and rethrown.
    struct Case
    {
        const char* what;
        std::exception_ptr error;
        LoginError expected;
    };
    // Of the statuses, 401 means bad credentials, and 500, 502 and 503 keep their number in
    // serverError; 403, 404 and 499 become unknown errors with their description. For a
    // DomainError the code decides, whatever the domain: -1001 from "AuthenticationError" is still
    // a time-out, while code 7 there is unknown and keeps its text "Boom". A LoginError comes back
    // unchanged, so classifying twice does no harm.
    const Case cases[] = {
        {"status 401", failure(RestivaError::unacceptableStatus(401)), LoginError::invalidCredentials()},
        {"status 500", failure(RestivaError::unacceptableStatus(500)), LoginError::serverError(500)},
        {"status 502", failure(RestivaError::unacceptableStatus(502)), LoginError::serverError(502)},
        {"status 503", failure(RestivaError::unacceptableStatus(503)), LoginError::serverError(503)},
        {"status 403", failure(forbidden), LoginError::unknownError(forbidden.localizedDescription())},
        {"status 404", failure(RestivaError::unacceptableStatus(404)),
         LoginError::unknownError(RestivaError::unacceptableStatus(404).localizedDescription())},
        {"status 499", failure(RestivaError::unacceptableStatus(499)),
         LoginError::unknownError(RestivaError::unacceptableStatus(499).localizedDescription())},

        {"transport time-out", failure(transportFailure(QNetworkReply::TimeoutError)),
         LoginError::networkTimeout()},
        {"transport remote closed", failure(transportFailure(QNetworkReply::RemoteHostClosedError)),
         LoginError::networkTimeout()},
        {"transport host not found", failure(transportFailure(QNetworkReply::HostNotFoundError)),
         LoginError::serverUnreachable()},
        {"transport connection refused", failure(transportFailure(QNetworkReply::ConnectionRefusedError)),
         LoginError::serverUnreachable()},
        {"transport TLS failure", failure(transportFailure(QNetworkReply::SslHandshakeFailedError)),
         LoginError::unknownError(QStringLiteral("网络错误"))},
        {"transport session failure", failure(transportFailure(QNetworkReply::NetworkSessionFailedError)),
         LoginError::unknownError(QStringLiteral("没有网络连接"))},
        {"transport failure without an underlying error", failure(noUnderlying),
         LoginError::unknownError(noUnderlying.localizedDescription())},
        // The typed address, password and all, stays out of the text that is logged.
        {"unparsable address",
         failure(RestivaError(RestivaError::Code::InvalidUrl, "http://me:secret@ho st")),
         LoginError::unknownError(QStringLiteral("URL is not valid"))},
        {"other client error", failure(undecodable),
         LoginError::unknownError(undecodable.localizedDescription())},

        {"URL timed out", failure(URLError(URLError::Code::timedOut)), LoginError::networkTimeout()},
        {"URL connection lost", failure(URLError(URLError::Code::networkConnectionLost)),
         LoginError::networkTimeout()},
        {"URL bad", failure(URLError(URLError::Code::badURL)), LoginError::invalidServerURL()},
        {"URL unsupported", failure(URLError(URLError::Code::unsupportedURL)),
         LoginError::invalidServerURL()},
        {"URL host not found", failure(URLError(URLError::Code::cannotFindHost)),
         LoginError::serverUnreachable()},
        {"URL cannot connect", failure(URLError(URLError::Code::cannotConnectToHost)),
         LoginError::serverUnreachable()},
        {"URL not connected", failure(URLError(URLError::Code::notConnectedToInternet)),
         LoginError::unknownError(QStringLiteral("没有网络连接"))},
        {"URL cancelled", failure(URLError(URLError::Code::cancelled)),
         LoginError::unknownError(QStringLiteral("网络错误"))},

        {"-1001 in another domain",
         failure(DomainError(QStringLiteral("AuthenticationError"), -1001, "slow")),
         LoginError::networkTimeout()},
        {"-1005 in another domain", failure(DomainError(QStringLiteral("PlayerError"), -1005, "lost")),
         LoginError::networkTimeout()},
        {"-1003 in another domain", failure(DomainError(QStringLiteral("PlayerError"), -1003, "where")),
         LoginError::serverUnreachable()},
        {"-1004 in the URL domain", failure(DomainError(DomainError::urlErrorDomain, -1004, "refused")),
         LoginError::serverUnreachable()},
        {"other platform code", failure(DomainError(QStringLiteral("AuthenticationError"), 7, "Boom")),
         LoginError::unknownError(QStringLiteral("Boom"))},

        {"classified server error", failure(LoginError::serverError(503)), LoginError::serverError(503)},
        {"classified credentials", failure(LoginError::invalidCredentials()),
         LoginError::invalidCredentials()},
        {"classified unknown", failure(LoginError::unknownError("kept")), LoginError::unknownError("kept")},

        {"any other exception", failure(std::runtime_error("disk full")),
         LoginError::unknownError(QStringLiteral("disk full"))},
    };
    // Each row goes through both overloads of classify, and they must agree.
    for (const Case& c : cases) {
        EXPECT_EQ(LoginErrorClassifier::classify(c.error), c.expected) << c.what;
        // Through a base reference, as a catch (const std::exception&) hands it over.
        try {
            // The static type is lost in the catch below, so classify has to find the real one at
            // run time. A row whose error did not derive from std::exception would escape this
            // catch and fail the test.
            std::rethrow_exception(c.error);
        } catch (const std::exception& caught) {
            EXPECT_EQ(LoginErrorClassifier::classify(caught), c.expected) << c.what << " (by reference)";
        }
    }
}

// An int cannot be caught as std::exception, and rethrowing a null exception_ptr is undefined
// behaviour, so classify must deal with null before it rethrows.
TEST(LoginErrorClassifier, FailuresOfNoKnownTypeAreUnknownErrors)
{
    for (const std::exception_ptr& error : {std::make_exception_ptr(42), std::exception_ptr()}) {
        const LoginError result = LoginErrorClassifier::classify(error);
        // Such errors bring no text of their own, so only the kind and the presence of some
        // description are fixed, not the wording.
        EXPECT_EQ(result.kind(), LoginError::Kind::unknownError);
        EXPECT_FALSE(result.description().isEmpty());
    }
}

// Crosses every error with every locale: 7 errors and 10 locales give 70 comparisons.
TEST(LoginErrorMessages, TextsByKindInBothLanguages)
{
    struct Case
    {
        LoginError error;
        const char* english;
        const char* chinese;
    };
    // The server error's code is put into the sentence as it is, sign included: -1 shows as "Error
    // code: -1". The unknown error's description must not appear in either language.
    const Case cases[] = {
        {LoginError::invalidCredentials(), "Invalid username or password", "用户名或密码错误"},
        {LoginError::networkTimeout(), "Network connection timeout, please check your network settings",
         "网络连接超时，请检查网络设置"},
        {LoginError::invalidServerURL(), "Invalid server URL, please check the URL format",
         "服务器地址无效，请检查URL格式"},
        {LoginError::serverUnreachable(),
         "The server cannot be reached: check the address and that the server is running",
         "无法连接到服务器，请检查地址以及服务器是否在运行"},
        {LoginError::serverError(503),
         "Server temporarily unavailable, please try again later (Error code: 503)",
         "服务器暂时不可用，请稍后重试 (错误代码: 503)"},
        {LoginError::serverError(-1),
         "Server temporarily unavailable, please try again later (Error code: -1)",
         "服务器暂时不可用，请稍后重试 (错误代码: -1)"},
        // The description reaches only the log.
        {LoginError::unknownError("socket said no"), "Login failed, please try again later",
         "登录失败，请稍后重试"},
    };
    // The language part alone decides, so script and region are ignored and zh-Hant_TW gets the
    // same simplified text as zh-Hans_CN.
    const char* chineseLocales[] = {"zh", "zh-Hant_TW", "zh_TW", "zh-Hans_CN"};
    // en_CN shows that a Chinese region is not enough. ZH and Zh_CN show that the match is
    // case-sensitive, and languages without a translation, such as ja_JP, fall back to English.
    const char* otherLocales[] = {"en_CN", "ja_JP", "ZH", "Zh_CN", "en", ""};
    for (const Case& c : cases) {
        for (const char* locale : chineseLocales)
            EXPECT_EQ(LoginErrorMessages::message(c.error, locale), QString::fromUtf8(c.chinese))
                << c.error.toString().toStdString() << " in " << locale;
        for (const char* locale : otherLocales)
            EXPECT_EQ(LoginErrorMessages::message(c.error, locale), QString::fromUtf8(c.english))
                << c.error.toString().toStdString() << " in " << locale;
    }
}

// With no locale argument the message follows QLocale's default at the time of the call. Two calls
// in one process must be able to differ, so the choice cannot be cached.
TEST(LoginErrorMessages, WithoutLocaleFollowsTheProcessLocale)
{
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // the first setDefault.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    EXPECT_EQ(LoginErrorMessages::message(LoginError::invalidCredentials()),
              QStringLiteral("用户名或密码错误"));
    // German has no texts of its own and gets the English one.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(LoginErrorMessages::message(LoginError::invalidCredentials()),
              QStringLiteral("Invalid username or password"));
    // The default locale is shared by the whole process, and later tests would inherit de_DE
    // without this. EXPECT_EQ does not leave the test on a mismatch, so this line is still
    // reached.
    QLocale::setDefault(previous);
}

// Equality looks past the kind: the description of an unknown error and the code of a server error
// count too. Otherwise the classifier table would accept serverError(500) where 503 is expected.
TEST(LoginError, EqualityAndLogRendering)
{
    EXPECT_EQ(LoginError::networkTimeout(), LoginError::networkTimeout());
    EXPECT_EQ(LoginError::serverError(503), LoginError::serverError(503));
    EXPECT_EQ(LoginError::unknownError("a"), LoginError::unknownError("a"));
    EXPECT_NE(LoginError::unknownError("a"), LoginError::unknownError("b"));
    EXPECT_NE(LoginError::serverError(500), LoginError::serverError(503));
    EXPECT_NE(LoginError::networkTimeout(), LoginError::invalidServerURL());
    // Even with no description an unknown error stays distinct from a kind that carries none.
    EXPECT_NE(LoginError::unknownError(QString()), LoginError::invalidCredentials());

    // A code is rendered in parentheses and a description in parentheses and quotes; a kind that
    // carries neither is its bare name.
    EXPECT_EQ(LoginError::serverError(503).toString(), QStringLiteral("serverError(503)"));
    EXPECT_EQ(LoginError::unknownError("timed out").toString(),
              QStringLiteral("unknownError(\"timed out\")"));
    EXPECT_EQ(LoginError::invalidServerURL().toString(), QStringLiteral("invalidServerURL"));
    // what() returns a C string, so EXPECT_STREQ is used to compare the characters and not the
    // pointers.
    EXPECT_STREQ(LoginError::networkTimeout().what(), "networkTimeout");
}
