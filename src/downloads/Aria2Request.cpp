/*
 * Builds the JSON text of one JSON-RPC call from a method name, Qt variants and an id. Every
 * parameter is converted while the request is being constructed, so an unsupported value throws
 * there; toJson() and encoded() only assemble what is already converted.
 */
#include "downloads/Aria2Request.h"

#include "core/registry/JsonText.h"
#include "downloads/Aria2ClientError.h"

#include <QMetaType>

#include <cmath>

namespace orvane {

namespace {

nlohmann::ordered_json encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        // Kept apart from the signed kinds: through toLongLong(), 18446744073709551615 would come
        // out as -1.
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // JSON has no form for these; the encoder would write null in their place.
        if (!std::isfinite(number))
            throw Aria2ClientError::parameterEncoding(QStringLiteral("a number that is not finite"));
        return number;
    }
    case QMetaType::QStringList: {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const QString& text : value.toStringList())
            list.push_back(text.toStdString());
        return list;
    }
    case QMetaType::QVariantList: {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // Elements go through the same conversion, so one unsupported value at any depth refuses
        // the whole parameter.
        for (const QVariant& element : value.toList())
            list.push_back(encode(element));
        return list;
    }
    case QMetaType::QVariantMap: {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        // The named copy keeps begin() and end() on the same map. QVariantMap iterates by key, so
        // "dir" is written before "split" whichever was inserted first.
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object[it.key().toStdString()] = encode(it.value());
        return object;
    }
    default:
        // An invalid QVariant ends here too, so a parameter cannot become null.
        throw Aria2ClientError::parameterEncoding(
            QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.metaType().name())));
    }
}

} // namespace

AnyEncodable::AnyEncodable(const QVariant& value)
    : json_(encode(value))
{}

Aria2Request::Aria2Request(QString method, const QVariantList& params, QString id)
    : method_(std::move(method))
    , id_(std::move(id))
{
    params_.reserve(params.size());
    for (const QVariant& param : params)
        params_.append(AnyEncodable(param));
}

nlohmann::ordered_json Aria2Request::toJson() const
{
    // Starts as an explicit array so that a call without parameters sends [] and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnyEncodable& param : params_)
        params.push_back(param.json());
    // A braced list whose elements are all pairs led by a string becomes a JSON object, not an
    // array.
    return nlohmann::ordered_json{
        {"jsonrpc", jsonrpc_.toStdString()},
        {"method", method_.toStdString()},
        {"params", std::move(params)},
        {"id", id_.toStdString()},
    };
}

QByteArray Aria2Request::encoded() const
{
    return QByteArray::fromStdString(dumpJson(toJson()));
}

} // namespace orvane
