/*
 * Turns a CallPlan into an HttpRequest: the URL is parsed first, the query is appended to it, and
 * the body is then encoded from the plan's remaining values. build picks one body form out of URL
 * query, JSON, URL form or raw, while buildMultipart writes a form held in memory or in a
 * temporary file. Failures leave as RestivaError before anything is sent.
 */
#include "restiva/RequestBuilder.h"

#include "core/registry/JsonText.h"
#include "restiva/MultipartFormData.h"
#include "restiva/QueryEncoder.h"
#include "restiva/RestivaError.h"

#include <QTemporaryFile>

namespace orvane {

namespace {

const QString contentTypeHeader = QStringLiteral("Content-Type");
const QString rawBodyKey = QStringLiteral("body");

// Sets the type only when the plan's headers carry none, so a call that declares its own
// Content-Type keeps it.
void setDefaultContentType(HttpRequest& request, const QString& type)
{
    if (!request.headers.contains(contentTypeHeader))
        request.headers.set(contentTypeHeader, type);
}

void encodeJsonBody(HttpRequest& request, const AnyValue::Map& parameters)
{
    const auto json = AnyValue(parameters).plainJson();
    if (!json)
        throw RestivaError(RestivaError::Code::ParameterEncodingFailed,
                           QStringLiteral("the body holds a value JSON cannot represent"));
    request.body = QByteArray::fromStdString(dumpJson(*json));
    setDefaultContentType(request, QStringLiteral("application/json"));
}

void encodeFormBody(HttpRequest& request, const AnyValue::Map& parameters)
{
    // The encoder's output is already percent-escaped, so the conversion to UTF-8 changes no
    // characters.
    request.body = QueryEncoder::encode(parameters).toUtf8();
    setDefaultContentType(request, QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
}

// Text goes as its bytes; a value that JSON can carry both ways goes as its JSON, and as no
// body at all when its coding fails; anything else leaves the request as it is.
void applyRawBody(HttpRequest& request, const AnyValue& raw)
{
    if (const QString* text = raw.string()) {
        request.body = text->toUtf8();
    } else if (raw.isCodable()) {
        try {
            request.body = QByteArray::fromStdString(dumpJson(raw.encoded()));
        } catch (const RestivaError&) {
            request.body.reset();
        }
    }
}

} // namespace

QUrl RequestBuilder::parseUrl(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    // The rejected text becomes the error's detail, which the message then shows.
    if (text.isEmpty() || !url.isValid())
        throw RestivaError(RestivaError::Code::InvalidUrl, text);
    return url;
}

HttpRequest RequestBuilder::build(const CallPlan& plan)
{
    const bool isGet = plan.method == "GET";
    const auto raw = plan.body.find(rawBodyKey);
    const bool hasRawBody = raw != plan.body.end();

    HttpRequest request;
    request.method = plan.method;
    request.url = parseUrl(plan.urlText);
    request.headers = plan.headers;

    if (isGet) {
        AnyValue::Map parameters = plan.query;
        // On a GET the body parameters join the query, and on an equal key the body's value wins:
        // query page=1 with body page=2 sends page=2 once.
        for (const auto& [key, value] : plan.body)
            parameters.insert_or_assign(key, value);
        request.url = QueryEncoder::append(request.url, parameters);
    } else {
        request.url = QueryEncoder::append(request.url, plan.query);
        // A raw body stands for the whole body, whatever the verb: the other body
        // parameters are not encoded next to it.
        if (!hasRawBody) {
            // An empty plan.body is encoded too, so a request without a raw body still gets its
            // body and default Content-Type here.
            if (plan.formUrlEncoded)
                encodeFormBody(request, plan.body);
            else
                encodeJsonBody(request, plan.body);
        }
    }

    // This path sets no Content-Type, so a raw body goes with whatever the plan's headers say.
    if (hasRawBody)
        applyRawBody(request, raw->second);
    return request;
}

HttpRequest RequestBuilder::buildMultipart(const CallPlan& plan)
{
    HttpRequest request;
    request.method = plan.method;
    request.url = QueryEncoder::append(parseUrl(plan.urlText), plan.query);
    request.headers = plan.headers;

    MultipartFormData form;
    // Text fields are written from each value's description, not from its JSON.
    for (const auto& [key, value] : plan.body)
        form.appendText(key, value.description().toUtf8());
    for (const auto& [key, bytes] : plan.parts)
        form.appendFile(key, QStringLiteral("file.jpg"), "application/octet-stream", bytes);

    // Unlike setDefaultContentType this replaces a declared type, because only this form's own
    // header value names the boundary that separates its parts.
    request.headers.set(contentTypeHeader, QString::fromLatin1(form.contentType()));
    if (form.fitsInMemory()) {
        request.body = form.encode();
    } else {
        std::shared_ptr<QTemporaryFile> file = form.encodeToFile();
        if (!file)
            throw RestivaError(RestivaError::Code::ParameterEncodingFailed,
                               QStringLiteral("the form could not be written to a temporary file"));
        // The request shares ownership of the file, since a QTemporaryFile deletes its file when
        // destroyed and the body is read only while sending.
        request.bodyStream = std::move(file);
    }
    return request;
}

} // namespace orvane
