#pragma once

#include "settings/RawValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace orvane {

// The kinds of media source a device can be signed in to. Only emby and jellyfin have an
// authorization server; the others have no device-code sign-in.
enum class MediaSourceType
{
    emby,
    jellyfin,
    webdav,
    onedrive,
    alist,
};

template <>
struct RawValues<MediaSourceType>
{
    static constexpr std::array<std::pair<MediaSourceType, std::string_view>, 5> cases{{
        {MediaSourceType::emby, "emby"},
        {MediaSourceType::jellyfin, "jellyfin"},
        {MediaSourceType::webdav, "webdav"},
        {MediaSourceType::onedrive, "onedrive"},
        {MediaSourceType::alist, "alist"},
    }};
};

// Why a device-code sign-in step failed. It has no text for the user: an interface chooses
// its own words per code.
class AuthError : public std::exception
{
public:
    enum class Code
    {
        // The server answered with a status the step does not accept, or not over HTTP; also
        // when the source type has no usable authorization server (none configured, not https).
        networkError,
        // The device code's lifetime ended while polling.
        deviceCodeExpired,
        // The user has not approved the device yet; only seen inside the polling loop.
        authorizationPending,
        // A refresh was asked for with no token stored.
        noTokenAvailable,
        // The stored token has no refresh token.
        noRefreshToken,
        invalidResponse,
    };

    explicit AuthError(Code code)
        : code_(code)
    {}

    Code code() const { return code_; }
    // The case name, e.g. "deviceCodeExpired".
    const char* what() const noexcept override;

    friend bool operator==(const AuthError& a, const AuthError& b) { return a.code_ == b.code_; }

private:
    Code code_;
};

// The authorization server's answer to the device-code request.
struct DeviceCodeResponse
{
    QString deviceCode;
    QString userCode;
    QString verificationUri;
    // How long the code stays valid when the answer does not say: 10 minutes.
    static constexpr qint64 defaultCodeLifetime = 600;

    qint64 expiresIn = defaultCodeLifetime;
    qint64 interval = 5;

    // From the JSON body ("device_code", "user_code", "verification_uri", "expires_in",
    // "interval"); a missing "interval" reads as 5 s and a missing "expires_in" as 600 s. Throws
    // the JSON library's exceptions when the body is not such an object.
    static DeviceCodeResponse fromAnswer(const QByteArray& body);
};

// An access token with what came along with it.
struct AuthToken
{
    QString accessToken;
    QString tokenType;
    // 0 when the answer gave no lifetime.
    qint64 expiresIn = 0;
    std::optional<QString> refreshToken;
    std::optional<QString> scope;

    // From a token or refresh answer ("access_token", "token_type", "expires_in",
    // "refresh_token", "scope"). Throws the JSON library's exceptions when it does not decode.
    static AuthToken fromAnswer(const QByteArray& body);

    // The form kept in the credential store: a JSON object with the keys "accessToken",
    // "tokenType", "expiresIn" and, when present, "refreshToken" and "scope".
    QString storedForm() const;
    // Nothing when the text is not such an object.
    static std::optional<AuthToken> fromStoredForm(const QString& text);

    friend bool operator==(const AuthToken&, const AuthToken&) = default;
};

// The body of a 400 answer of the token endpoint.
struct TokenErrorResponse
{
    QString error;
    std::optional<QString> errorDescription;

    // Nothing when the body has no "error" text.
    static std::optional<TokenErrorResponse> fromAnswer(const QByteArray& body);
};

// One sign-in in progress, as a value.
struct DeviceCodeAuthState
{
    MediaSourceType service = MediaSourceType::emby;
    QString deviceCode;
    QString userCode;
    QString verificationURI;
    QDateTime expiresAt;
    // The answer's interval, kept within 1 to 60 s.
    std::chrono::seconds pollingInterval{5};
    bool isPolling = false;
    std::optional<AuthToken> authToken;
};

} // namespace orvane
