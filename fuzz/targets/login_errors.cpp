// The sign-in error classifier: every failure a sign-in attempt can end with (a refused or
// broken answer, a typed address that does not parse, a transport failure, a refused status,
// a platform error), reduced to what the sign-in form shows and logs.
//
// Input: one selector byte (which failure), then its pieces.
// Properties: no crash and no exception; the same failure classifies the same whether caught
// as a reference or as an exception_ptr; a classified error passes through unchanged; 401
// is a refused password and 5xx a server error with its status; every error has a message in
// both languages; no character of a typed password, key or answer token reaches the logged
// line or the message.

#include "FuzzTarget.h"
#include "SecretCheck.h"

#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "model/ORVXEmbySiteModel.h"
#include "restiva/RestivaError.h"
#include "restiva/ResultDecoder.h"
#include "server/LoginError.h"

#include <array>

namespace orvane {
namespace {

// What the sign-in shows and logs for a failure.
QStringList shownFor(const std::exception& error)
{
    QStringList shown;
    shown += fuzz::capturedLog([&] {
        const LoginError classified = LoginErrorClassifier::classify(error);
        shown.append(QStringLiteral("Login error classified as: ") + classified.toString());
        shown.append(LoginErrorMessages::message(classified, QStringLiteral("en_US")));
        shown.append(LoginErrorMessages::message(classified, QStringLiteral("zh_CN")));
    });
    return shown;
}

template <typename Error>
void checkClassified(const Error& error)
{
    const LoginError classified = LoginErrorClassifier::classify(error);
    fuzz::check(LoginErrorClassifier::classify(std::make_exception_ptr(error)) == classified,
                "a failure classifies the same when caught as an exception_ptr", classified.toString());
    fuzz::check(LoginErrorClassifier::classify(classified) == classified,
                "a classified error passes unchanged", classified.toString());
    for (const char* locale : {"en_US", "zh_CN", "zh-Hant_TW", ""})
        fuzz::check(!LoginErrorMessages::message(classified, QString::fromLatin1(locale)).isEmpty(),
                    "every classified error has a message", classified.toString());
    fuzz::check(!classified.toString().isEmpty(), "every classified error has a log text");
}

// The failures as the REST executor throws them.
void signInAnswer(const QByteArray& body)
{
    const auto show = [](const QByteArray& bytes) {
        try {
            decodeJson<ORVXEmbySiteModel>(bytes);
        } catch (const std::exception& error) {
            return shownFor(error);
        }
        return QStringList();
    };
    fuzz::checkSecretsHidden(body, fuzz::jsonSecretPositions(body), show,
                             "no token of a sign-in answer reaches the sign-in's log or message");
    try {
        decodeJson<ORVXEmbySiteModel>(body);
    } catch (const RestivaError& error) {
        checkClassified(error);
    }
}

void typedAddress(const QByteArray& text)
{
    const auto show = [](const QByteArray& bytes) {
        return shownFor(RestivaError(RestivaError::Code::InvalidUrl, QString::fromUtf8(bytes)));
    };
    fuzz::checkSecretsHidden(text, fuzz::urlSecretPositions(text), show,
                             "no password or key of a typed address reaches the sign-in's log or message");
    checkClassified(RestivaError(RestivaError::Code::InvalidUrl, QString::fromUtf8(text)));
}

// The transport's error text may quote the address, user-info and all.
void transportFailure(fuzz::FuzzInput& input)
{
    const std::uint8_t choice = input.takeByte();
    // Transport failures always carry the network error that ended them.
    const int networkError = 1 + (input.takeByte() | (input.takeByte() << 8)) % 499;
    const auto code = (choice & 1) ? RestivaError::Code::Cancelled : RestivaError::Code::TransportFailed;
    const QByteArray text = input.rest();
    const auto make = [&](const QByteArray& bytes) {
        return RestivaError(code, QString::fromUtf8(bytes), QNetworkReply::NetworkError(networkError));
    };
    fuzz::checkSecretsHidden(
        text, fuzz::urlSecretPositions(text), [&](const QByteArray& bytes) { return shownFor(make(bytes)); },
        "no password or key in a transport error reaches the sign-in's log or message");
    checkClassified(make(text));
}

void refusedStatus(fuzz::FuzzInput& input)
{
    const int status = input.takeByte() | (input.takeByte() << 8);
    const LoginError classified = LoginErrorClassifier::classify(RestivaError::unacceptableStatus(status));
    if (status == 401)
        fuzz::check(classified.kind() == LoginError::Kind::invalidCredentials, "401 is a refused password");
    if (status >= 500)
        fuzz::check(classified.kind() == LoginError::Kind::serverError && classified.statusCode() == status,
                    "5xx is a server error with its status", classified.toString());
    checkClassified(RestivaError::unacceptableStatus(status));
}

void otherFailure(fuzz::FuzzInput& input)
{
    const std::uint8_t choice = input.takeByte();
    const int code = -int(input.takeByte() | (input.takeByte() << 8));
    switch (choice % 4) {
    case 0:
        checkClassified(URLError(URLError::Code(code)));
        break;
    case 1: {
        const QString domain = QString::fromUtf8(input.takeText(32));
        checkClassified(DomainError(domain, code, QString::fromUtf8(input.rest())));
        break;
    }
    case 2: {
        const std::array codes{RestivaError::Code::ParameterEncodingFailed,
                               RestivaError::Code::ResponseSerializationFailed,
                               RestivaError::Code::EncodingFailed, RestivaError::Code::DecodingFailed};
        checkClassified(
            RestivaError(codes[std::size_t(-code) % codes.size()], QString::fromUtf8(input.rest())));
        break;
    }
    case 3: {
        const std::array errors{LoginError::serverError(-code), LoginError::invalidCredentials(),
                                LoginError::networkTimeout(), LoginError::invalidServerURL(),
                                LoginError::unknownError(QString::fromUtf8(input.rest()))};
        const LoginError& error = errors[std::size_t(-code) % errors.size()];
        fuzz::check(LoginErrorClassifier::classify(std::make_exception_ptr(error)) == error,
                    "a sign-in error passes unchanged", error.toString());
        checkClassified(error);
        break;
    }
    }
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(login_errors)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    switch (input.takeByte() % 5) {
    case 0:
        signInAnswer(input.rest());
        break;
    case 1:
        typedAddress(input.rest());
        break;
    case 2:
        transportFailure(input);
        break;
    case 3:
        refusedStatus(input);
        break;
    case 4:
        otherFailure(input);
        break;
    }
    return 0;
}
