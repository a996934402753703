/*
 * Turns whatever ended a sign-in attempt into one of the LoginError kinds, and that kind into a
 * text for the user. The factories go through one private constructor, which also prepares the
 * text for what(). The classifier finds the concrete type of an exception, maps its URL code or
 * HTTP status to a kind, and falls back to unknownError with a description. The message functions
 * look at kind, status code and locale, so the description of an unknownError stays out of what
 * the user reads.
 */
#include "server/LoginError.h"

#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "restiva/RestivaError.h"

#include <QLocale>

#include <optional>

namespace orvane {

// what_ is built by calling toString() on the half-made object, which works because members are
// initialised in their declared order and what_ is declared last. Moved above description_ in the
// class, it would read a string that does not exist yet.
LoginError::LoginError(Kind kind, int statusCode, QString description)
    : kind_(kind)
    , statusCode_(statusCode)
    , description_(std::move(description))
    , what_(toString().toUtf8())
{}

LoginError LoginError::serverError(int statusCode)
{
    return LoginError(Kind::serverError, statusCode, {});
}

LoginError LoginError::unknownError(QString description)
{
    return LoginError(Kind::unknownError, 0, std::move(description));
}

LoginError LoginError::invalidCredentials()
{
    return LoginError(Kind::invalidCredentials, 0, {});
}

LoginError LoginError::networkTimeout()
{
    return LoginError(Kind::networkTimeout, 0, {});
}

LoginError LoginError::invalidServerURL()
{
    return LoginError(Kind::invalidServerURL, 0, {});
}

LoginError LoginError::serverUnreachable()
{
    return LoginError(Kind::serverUnreachable, 0, {});
}

QString LoginError::toString() const
{
    switch (kind_) {
    case Kind::serverError:
        return QStringLiteral("serverError(%1)").arg(statusCode_);
    case Kind::unknownError:
        // The description goes in as it is, without escaping: a description a"b gives
        // unknownError("a"b").
        return QStringLiteral("unknownError(\"") + description_ + QStringLiteral("\")");
    case Kind::invalidCredentials:
        return QStringLiteral("invalidCredentials");
    case Kind::networkTimeout:
        return QStringLiteral("networkTimeout");
    case Kind::invalidServerURL:
        return QStringLiteral("invalidServerURL");
    case Kind::serverUnreachable:
        return QStringLiteral("serverUnreachable");
    }
    // Reached when kind_ holds a value outside the enumeration; the cases above cover every
    // enumerator and return.
    return {};
}

// The pointer leads into what_, so it holds as long as this object lives and is not assigned to.
// Building the text in the constructor leaves no allocation here that could throw.
const char* LoginError::what() const noexcept
{
    return what_.constData();
}

namespace LoginErrorClassifier {

namespace {

// The numbers are those of the URL-loading codes; a platform error of any domain that
// carries one of them means the same thing.
std::optional<LoginError> byUrlCode(int code)
{
    // A number that matches none of the listed codes ends in the default case. The empty result
    // lets each caller supply its own description for the unknownError.
    switch (static_cast<URLError::Code>(code)) {
    case URLError::Code::timedOut:
    case URLError::Code::networkConnectionLost:
        return LoginError::networkTimeout();
    case URLError::Code::badURL:
    case URLError::Code::unsupportedURL:
        return LoginError::invalidServerURL();
    case URLError::Code::cannotFindHost:
    case URLError::Code::cannotConnectToHost:
        return LoginError::serverUnreachable();
    default:
        return std::nullopt;
    }
}

LoginError fromUrlError(const URLError& error)
{
    return byUrlCode(error.rawValue()).value_or(LoginError::unknownError(error.localizedMessage()));
}

LoginError fromClientError(const RestivaError& error)
{
    switch (error.code()) {
    case RestivaError::Code::TransportFailed:
        // The network error is first translated into a URL code, so a transport failure and a
        // URLError share one mapping. With NoError there is nothing to translate, and the
        // description at the end is used.
        if (error.networkError() != QNetworkReply::NoError)
            return fromUrlError(URLError(URLError::codeFor(error.networkError())));
        break;
    case RestivaError::Code::InvalidUrl:
        // The description quotes the typed address, whose user-info may hold a password; the
        // text of unknownError goes to the log.
        return LoginError::unknownError(QStringLiteral("URL is not valid"));
    case RestivaError::Code::UnacceptableStatusCode:
        // 401 becomes invalidCredentials and 503 becomes serverError(503), while 403 or 404
        // matches neither test and ends as unknownError with the client's description.
        if (error.statusCode() == 401)
            return LoginError::invalidCredentials();
        if (error.statusCode() >= 500)
            return LoginError::serverError(error.statusCode());
        break;
    default:
        break;
    }
    return LoginError::unknownError(error.localizedDescription());
}

QString genericDescription()
{
    return QStringLiteral("An error of unknown type");
}

} // namespace

LoginError classify(const std::exception& error)
{
    // A failure the sign-in flow already classified keeps its kind: turning it into
    // unknownError would give every such failure the same generic message.
    if (const auto* login = dynamic_cast<const LoginError*>(&error))
        return *login;
    if (const auto* client = dynamic_cast<const RestivaError*>(&error))
        return fromClientError(*client);
    if (const auto* url = dynamic_cast<const URLError*>(&error))
        return fromUrlError(*url);
    // Only the code decides here, the domain is not consulted. The argument of value_or is
    // evaluated even when the code is known; that unknownError is then discarded.
    if (const auto* domain = dynamic_cast<const DomainError*>(&error))
        return byUrlCode(domain->code()).value_or(LoginError::unknownError(domain->localizedDescription()));
    return LoginError::unknownError(QString::fromUtf8(error.what()));
}

LoginError classify(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an absent failure must be
    // answered before the try block.
    if (!error)
        return LoginError::unknownError(genericDescription());
    try {
        // An exception_ptr does not reveal its type, so it is thrown again to be caught. Catching
        // by reference keeps the dynamic type, which the dynamic_casts of the other overload
        // depend on.
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return classify(caught);
    } catch (...) {
        return LoginError::unknownError(genericDescription());
    }
}

} // namespace LoginErrorClassifier

namespace LoginErrorMessages {

QString message(const LoginError& error)
{
    return message(error, QLocale().name());
}

QString message(const LoginError& error, const QString& localeIdentifier)
{
    // The case matters: "zh_CN" selects Chinese, "ZH_CN" gets English.
    const bool chinese = localeIdentifier.startsWith(QLatin1String("zh"), Qt::CaseSensitive);
    switch (error.kind()) {
    case LoginError::Kind::invalidCredentials:
        return chinese ? QStringLiteral("用户名或密码错误") : QStringLiteral("Invalid username or password");
    case LoginError::Kind::networkTimeout:
        return chinese ? QStringLiteral("网络连接超时，请检查网络设置")
                       : QStringLiteral("Network connection timeout, please check your network settings");
    case LoginError::Kind::invalidServerURL:
        return chinese ? QStringLiteral("服务器地址无效，请检查URL格式")
                       : QStringLiteral("Invalid server URL, please check the URL format");
    case LoginError::Kind::serverUnreachable:
        return chinese
                   ? QStringLiteral("无法连接到服务器，请检查地址以及服务器是否在运行")
                   : QStringLiteral(
                         "The server cannot be reached: check the address and that the server is running");
    case LoginError::Kind::serverError:
        return (chinese ? QStringLiteral("服务器暂时不可用，请稍后重试 (错误代码: %1)")
                        : QStringLiteral(
                              "Server temporarily unavailable, please try again later (Error code: %1)"))
            .arg(error.statusCode());
    case LoginError::Kind::unknownError:
        break;
    }
    return chinese ? QStringLiteral("登录失败，请稍后重试")
                   : QStringLiteral("Login failed, please try again later");
}

} // namespace LoginErrorMessages

} // namespace orvane
