#include "restiva/TransportExecutor.h"

#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/platform/Log.h"

#include "restiva/RequestBuilder.h"
#include "restiva/RestivaError.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace orvane {

namespace {

struct DeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Errors Qt reports for an answer that did arrive, only with an error status. The answer
// goes on to the response interceptors like any other.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

bool breaksLine(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// A line break in a header would let a value start headers or requests of its own.
void refuseUnsafeHeaders(const HttpHeaders& headers)
{
    for (const HttpHeaders::Field& field : headers.fields()) {
        if (field.name.isEmpty() || field.name.contains(QLatin1Char(':')) || breaksLine(field.name) ||
            breaksLine(field.value))
            throw RestivaError(RestivaError::Code::ParameterEncodingFailed,
                               QStringLiteral("the header \"%1\" is not a valid header line")
                                   .arg(QString(field.name)
                                            .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                                            .replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
    }
}

QNetworkRequest networkRequest(const HttpRequest& request)
{
    QNetworkRequest result(request.url);
    for (const HttpHeaders::Field& field : request.headers.fields())
        result.setRawHeader(field.name.toUtf8(), field.value.toUtf8());
    return result;
}

HttpResponse responseOf(const QNetworkReply& reply)
{
    HttpResponse response;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : reply.rawHeaderPairs())
        response.headers.add(QString::fromLatin1(name), QString::fromUtf8(value));
    response.url = reply.url();
    return response;
}

struct Decoded
{
    std::any value;
    std::exception_ptr error;
};

Decoded decodeOnPool(const QByteArray& bytes, const ResultDecoder& decoder)
{
    Decoded result;
    try {
        result.value = decoder.decode(bytes);
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

} // namespace

TransportExecutor::TransportExecutor(QString baseURL, std::shared_ptr<QNetworkAccessManager> session)
    : baseURL_(std::move(baseURL))
    , session_(std::move(session))
{}

void TransportExecutor::setAnswerLimits(net::ReplyLimits limits)
{
    std::lock_guard lock(mutex_);
    answerLimits_ = limits;
}

net::ReplyLimits TransportExecutor::answerLimits() const
{
    std::lock_guard lock(mutex_);
    return answerLimits_;
}

void TransportExecutor::addRequestInterceptor(RequestInterceptor interceptor)
{
    std::lock_guard lock(mutex_);
    requestInterceptors_.push_back(std::move(interceptor));
}

void TransportExecutor::addResponseInterceptor(ResponseInterceptor interceptor)
{
    std::lock_guard lock(mutex_);
    responseInterceptors_.push_back(std::move(interceptor));
}

void TransportExecutor::clearRequestInterceptors()
{
    std::lock_guard lock(mutex_);
    requestInterceptors_.clear();
}

void TransportExecutor::clearResponseInterceptors()
{
    std::lock_guard lock(mutex_);
    responseInterceptors_.clear();
}

std::vector<RequestInterceptor> TransportExecutor::requestInterceptors() const
{
    std::lock_guard lock(mutex_);
    return requestInterceptors_;
}

std::vector<ResponseInterceptor> TransportExecutor::responseInterceptors() const
{
    std::lock_guard lock(mutex_);
    return responseInterceptors_;
}

QCoro::Task<std::any> TransportExecutor::executeAny(InvocationContext context,
                                                    std::vector<AnyApiParameter> parameters,
                                                    ResultDecoder decoder, std::stop_token stop)
{
    // A network access manager driven from another thread misbehaves without a word, so this
    // is checked in every build: such a call fails instead of being sent.
    if (QThread::currentThread() != session_->thread()) {
        ORV_LOG("execute()", QStringLiteral("a call was started off the thread of its session; not sent"));
        throw RestivaError(RestivaError::Code::TransportFailed,
                           QStringLiteral("a call must start on the thread of its session"));
    }
    CallPlan plan = CallPlan::read(baseURL_, context, parameters);
    if (plan.multipart)
        co_return co_await sendMultipart(std::move(plan), context, decoder, std::move(stop));
    co_return co_await sendRequest(std::move(plan), context, decoder, std::move(stop));
}

QCoro::Task<std::any> TransportExecutor::sendRequest(CallPlan plan, const InvocationContext& context,
                                                     ResultDecoder decoder, std::stop_token stop)
{
    co_return co_await transmit(RequestBuilder::build(plan), context, decoder, std::move(stop));
}

QCoro::Task<std::any> TransportExecutor::sendMultipart(CallPlan plan, const InvocationContext& context,
                                                       ResultDecoder decoder, std::stop_token stop)
{
    co_return co_await transmit(RequestBuilder::buildMultipart(plan), context, decoder, std::move(stop));
}

QCoro::Task<std::any> TransportExecutor::transmit(HttpRequest request, const InvocationContext& context,
                                                  ResultDecoder decoder, std::stop_token stop)
{
    // Each stage works on the list as it stood when the stage began.
    const std::vector<RequestInterceptor> before = requestInterceptors();
    for (const RequestInterceptor& interceptor : before)
        co_await interceptor(request, context);

    refuseUnsafeHeaders(request.headers);
    const QString scheme = request.url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        throw RestivaError(RestivaError::Code::TransportFailed,
                           QStringLiteral("Protocol \"%1\" is unknown").arg(request.url.scheme()),
                           QNetworkReply::ProtocolUnknownError);
    if (stop.stop_requested())
        throw RestivaError(RestivaError::Code::Cancelled, {}, QNetworkReply::OperationCanceledError);

    QNetworkRequest outgoing = networkRequest(request);
    // The body is taken as it arrives, in a buffer with kAnswerPadding bytes of room past its
    // end: a reader that needs such room reads it in place instead of copying a large answer.
    // Read before the request goes, so that nothing stands between it and its guard.
    net::ReplyLimits limits = answerLimits();
    limits.padding = kAnswerPadding;
    net::boundDecompression(outgoing, limits, net::ReplyGuard::Body::takenAsItArrives);
    QNetworkReply* sent = nullptr;
    if (request.bodyStream)
        sent = session_->sendCustomRequest(outgoing, request.method, request.bodyStream.get());
    else if (request.body)
        sent = session_->sendCustomRequest(outgoing, request.method, *request.body);
    else
        sent = session_->sendCustomRequest(outgoing, request.method);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(sent);
    net::ReplyGuard guard(sent, limits, net::ReplyGuard::Body::takenAsItArrives);
    {
        // The stop may come from any thread; the abort runs on the reply's own.
        const std::stop_callback abortOnStop(
            stop, [sent] { QMetaObject::invokeMethod(sent, &QNetworkReply::abort, Qt::QueuedConnection); });
        co_await net::finished(sent);
    }

    // A compressed answer is inflated as it is read: one past the bound may be refused only as
    // it finishes, when there is no transfer left to cancel.
    if (guard.verdict() == net::ReplyGuard::Verdict::tooLarge && !stop.stop_requested())
        throw RestivaError(RestivaError::Code::AnswerTooLarge);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && !isStatusError(error))) {
        if (error == QNetworkReply::OperationCanceledError) {
            if (stop.stop_requested())
                throw RestivaError(RestivaError::Code::Cancelled, reply->errorString(), error);
            if (guard.verdict() == net::ReplyGuard::Verdict::tooLarge)
                throw RestivaError(RestivaError::Code::AnswerTooLarge);
            if (guard.verdict() == net::ReplyGuard::Verdict::tooSlow)
                throw RestivaError(
                    RestivaError::Code::TransportFailed,
                    QCoreApplication::translate("RestivaError", "The server did not finish in time"),
                    QNetworkReply::TimeoutError);
            // Nobody asked to stop: the session's transfer time-out aborted the reply.
            throw RestivaError(RestivaError::Code::TransportFailed,
                               QStringLiteral("the server did not answer in time"),
                               QNetworkReply::TimeoutError);
        }
        throw RestivaError(RestivaError::Code::TransportFailed, reply->errorString(), error);
    }

    QByteArray bytes = guard.takeBody();
    const HttpResponse response = responseOf(*reply);
    const bool success = response.statusCode >= 200 && response.statusCode < 300;
    const auto missingBody = [&] { return bytes.isEmpty() && !(success && decoder.acceptsEmpty()); };
    // An error status without a body still goes through the interceptors, so that status
    // validation can name the status; without one the call fails as having no body.
    if (success && missingBody())
        throw RestivaError(RestivaError::Code::ResponseSerializationFailed);

    const std::vector<ResponseInterceptor> after = responseInterceptors();
    for (const ResponseInterceptor& interceptor : after)
        bytes = co_await interceptor(std::move(bytes), response, context);
    if (missingBody())
        throw RestivaError(RestivaError::Code::ResponseSerializationFailed);

    co_return co_await decode(std::move(bytes), decoder);
}

QCoro::Task<std::any> TransportExecutor::decode(QByteArray bytes, ResultDecoder decoder)
{
    if (bytes.size() < backgroundDecodingThreshold)
        co_return decoder.decode(bytes);

    QFuture<Decoded> future = QtConcurrent::run(decodeOnPool, bytes, decoder);
    Decoded decoded = co_await future;
    if (decoded.error)
        std::rethrow_exception(decoded.error);
    co_return std::move(decoded.value);
}

} // namespace orvane
