/*
 * Turns the markers and parameters of one call into the working values of its request.
 * CallPlan::read scans the markers first, for verb, path template, fixed headers and body style,
 * and then applies the parameters in their order. A header parameter thus overrides a fixed header
 * of the same name, and path values find a template to fill. Where two sources write the same
 * query, body or part key, the later one wins. Only path values are percent-encoded here; query
 * and body values keep their types.
 */
#include "restiva/CallPlan.h"

#include "restiva/RestivaError.h"
#include "restiva/ToDictionary.h"

namespace orvane {

namespace {

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Searches the untouched input and builds the result apart, so inserted text is not searched
// again. With ":id" and "7", "/a/:id/:idx" becomes "/a/7/:idx": the match at 3 is followed by a
// slash, the one at 7 by "x", which makes it part of a longer name.
QString replaceWholeName(const QString& path, const QString& placeholder, const QString& text)
{
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = path.indexOf(placeholder, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + placeholder.size();
        result += QStringView(path).mid(from, at - from);
        if (end < path.size() && isNameCharacter(path.at(end)))
            result += placeholder;
        else
            result += text;
        // The placeholder holds at least its leading sign, so each match moves the search forward
        // and the loop ends.
        from = end;
    }
    result += QStringView(path).mid(from);
    return result;
}

void readMarkers(const InvocationContext& context, CallPlan& plan)
{
    for (const MethodMetadata& marker : context.metadata()) {
        const QString& name = marker.name;
        if (name == u"GET" || name == u"POST" || name == u"PUT" || name == u"DELETE") {
            // A later verb marker replaces an earlier one, and a verb without arguments leaves the
            // path empty.
            plan.method = name.toLatin1();
            plan.path = marker.arguments.value(0);
        } else if (name == u"StaticHeader") {
            if (marker.arguments.size() >= 2)
                plan.headers.set(marker.arguments.at(0), marker.arguments.at(1));
        } else if (name == u"Multipart") {
            plan.multipart = true;
        } else if (name == u"FormUrlEncoded") {
            plan.formUrlEncoded = true;
        }
    }
}

void mergeInto(AnyValue::Map& target, const AnyValue::Map& entries)
{
    for (const auto& [key, value] : entries)
        target.insert_or_assign(key, value);
}

void readQueryMap(const AnyValue& value, CallPlan& plan)
{
    if (const AnyValue::Map* map = value.map()) {
        mergeInto(plan.query, *map);
        return;
    }
    // A record contributes the fields its coding writes; anything else (a number, a list,
    // a value with no JSON form) contributes nothing, and a coding failure only drops this
    // parameter.
    try {
        // The merge starts only after the whole conversion has succeeded, so a failure leaves the
        // query as it was.
        if (const auto entries = toDictionary(value))
            mergeInto(plan.query, *entries);
    } catch (const RestivaError&) {
    }
}

} // namespace

QString CallPlan::encodePathSegment(const QString& text)
{
    // The encoded text is pure ASCII, so Latin-1 loses nothing: "a/b c" becomes "a%2Fb%20c".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString CallPlan::fillPlaceholder(QString path, const QString& key, const QString& text)
{
    // Three passes run over the same path, so each later one also sees text inserted before it.
    // Text from encodePathSegment holds no colon, brace or dollar sign and cannot form a new
    // placeholder; raw text could.
    path = replaceWholeName(path, QLatin1Char(':') + key, text);
    path.replace(QLatin1Char('{') + key + QLatin1Char('}'), text, Qt::CaseSensitive);
    return replaceWholeName(path, QLatin1Char('$') + key, text);
}

CallPlan CallPlan::read(const QString& baseURL, const InvocationContext& context,
                        const std::vector<AnyApiParameter>& parameters)
{
    CallPlan plan;
    readMarkers(context, plan);

    for (const AnyApiParameter& parameter : parameters) {
        const ParamAnnotation& annotation = parameter.annotation();
        const AnyValue& value = parameter.value();
        switch (annotation.kind()) {
        case ParamAnnotation::Kind::Path: {
            // Each value stays one path segment, whatever it holds. "." and ".." cannot: URL
            // normalisation would resolve them and move the request to another path.
            const QString text = value.description();
            // Dots are unreserved, so percent-encoding would let both values through unchanged.
            if (text == u"." || text == u"..")
                throw RestivaError(RestivaError::Code::ParameterEncodingFailed,
                                   QStringLiteral("the path value \"%1\" is not a path segment").arg(text));
            plan.path = fillPlaceholder(plan.path, annotation.key(), encodePathSegment(text));
            break;
        }
        case ParamAnnotation::Kind::Query:
            plan.query.insert_or_assign(annotation.key(), value);
            break;
        case ParamAnnotation::Kind::Header:
            plan.headers.set(annotation.key(), value.description());
            break;
        case ParamAnnotation::Kind::Part:
            // A value that holds no bytes adds no part.
            if (const QByteArray* bytes = value.bytes())
                plan.parts.insert_or_assign(annotation.key(), *bytes);
            break;
        case ParamAnnotation::Kind::Custom:
            if (annotation.name() == u"QueryMap")
                readQueryMap(value, plan);
            break;
        case ParamAnnotation::Kind::Body:
            if (const AnyValue::Map* map = value.map())
                mergeInto(plan.body, *map);
            else
                plan.body.insert_or_assign(parameter.key(), value);
            break;
        case ParamAnnotation::Kind::None:
            break;
        }
    }

    plan.urlText = baseURL + plan.path;
    return plan;
}

} // namespace orvane
