/*
 * Translates between JSON text and the sign-in records, in both directions for tokens. Server
 * answers use the snake_case keys of OAuth, while the stored token uses camelCase keys, so the two
 * token readers are not interchangeable. Device-code and token answers that do not decode throw to
 * the caller; a stored token or an error body that does not decode becomes an empty optional
 * instead.
 */
#include "server/DeviceCodeRecords.h"

#include "core/registry/JsonText.h"
#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

namespace {

Json parseObject(const QByteArray& body, std::string_view record)
{
    Json json = parseJson<Json>(body);
    expectObject(json, record);
    return json;
}

} // namespace

const char* AuthError::what() const noexcept
{
    switch (code_) {
    case Code::networkError:
        return "networkError";
    case Code::deviceCodeExpired:
        return "deviceCodeExpired";
    case Code::authorizationPending:
        return "authorizationPending";
    case Code::noTokenAvailable:
        return "noTokenAvailable";
    case Code::noRefreshToken:
        return "noRefreshToken";
    case Code::invalidResponse:
        return "invalidResponse";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new code lacks its name.
    return "AuthError";
}

DeviceCodeResponse DeviceCodeResponse::fromAnswer(const QByteArray& body)
{
    const Json json = parseObject(body, "device code answer");
    DeviceCodeResponse answer;
    answer.deviceCode = requiredMember(json, "device_code", readText);
    answer.userCode = requiredMember(json, "user_code", readText);
    answer.verificationUri = requiredMember(json, "verification_uri", readText);
    // A code that expired at once would end the sign-in before the user could approve it.
    answer.expiresIn = optionalMember(json, "expires_in", readInt64).value_or(defaultCodeLifetime);
    // Only a missing interval becomes 5: a sent 0 stays 0 here, and the 1 to 60 s range applies to
    // DeviceCodeAuthState::pollingInterval.
    answer.interval = optionalMember(json, "interval", readInt64).value_or(5);
    return answer;
}

AuthToken AuthToken::fromAnswer(const QByteArray& body)
{
    const Json json = parseObject(body, "token answer");
    AuthToken token;
    token.accessToken = requiredMember(json, "access_token", readText);
    token.tokenType = requiredMember(json, "token_type", readText);
    // The token's lifetime is optional: a server may leave it out of an answer it approved.
    token.expiresIn = optionalMember(json, "expires_in", readInt64).value_or(0);
    // Stays unset when the answer has none; a refresh token from an earlier answer is not carried
    // over here.
    token.refreshToken = optionalMember(json, "refresh_token", readText);
    token.scope = optionalMember(json, "scope", readText);
    return token;
}

QString AuthToken::storedForm() const
{
    Json json = Json::object();
    json["accessToken"] = text(accessToken);
    json["tokenType"] = text(tokenType);
    // Written even when it is 0, because fromStoredForm requires this key and would otherwise
    // reject the whole token.
    json["expiresIn"] = expiresIn;
    writeIfSet(json, "refreshToken", refreshToken);
    writeIfSet(json, "scope", scope);
    return QString::fromStdString(dumpJson(json));
}

std::optional<AuthToken> AuthToken::fromStoredForm(const QString& text)
{
    try {
        const Json json = parseObject(text.toUtf8(), "stored token");
        AuthToken token;
        token.accessToken = requiredMember(json, "accessToken", readText);
        token.tokenType = requiredMember(json, "tokenType", readText);
        token.expiresIn = requiredMember(json, "expiresIn", readInt64);
        token.refreshToken = optionalMember(json, "refreshToken", readText);
        token.scope = optionalMember(json, "scope", readText);
        return token;
    } catch (const Json::exception&) {
        // Damaged text thus reads the same as an incomplete token. Exceptions of other types still
        // pass through.
        return std::nullopt;
    }
}

std::optional<TokenErrorResponse> TokenErrorResponse::fromAnswer(const QByteArray& body)
{
    try {
        const Json json = parseObject(body, "token error");
        TokenErrorResponse answer;
        answer.error = requiredMember(json, "error", readText);
        answer.errorDescription = optionalMember(json, "error_description", readText);
        return answer;
    } catch (const Json::exception&) {
        // An error body need not be JSON, for example an HTML page from a proxy.
        return std::nullopt;
    }
}

} // namespace orvane
