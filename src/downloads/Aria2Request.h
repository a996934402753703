#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <nlohmann/json.hpp>

namespace orvane {

// One request parameter of untyped origin, written bare (no wrapper around it). It takes
// text, integers, Booleans, finite doubles, text lists, and lists and text-keyed maps of these;
// any other kind is refused when wrapped, so a call with it fails before anything is sent.
class AnyEncodable
{
public:
    // Throws Aria2ClientError (parameterEncoding) for a value of another kind.
    explicit AnyEncodable(const QVariant& value);

    const nlohmann::ordered_json& json() const { return json_; }

private:
    nlohmann::ordered_json json_;
};

// The JSON-RPC request envelope: "jsonrpc", "method", "params", "id", in this order.
class Aria2Request
{
public:
    // Wraps every parameter in order; throws as AnyEncodable does.
    Aria2Request(QString method, const QVariantList& params, QString id);

    const QString& jsonrpc() const { return jsonrpc_; }
    const QString& method() const { return method_; }
    const QList<AnyEncodable>& params() const { return params_; }
    const QString& id() const { return id_; }

    nlohmann::ordered_json toJson() const;
    // The compact JSON text sent as the request body.
    QByteArray encoded() const;

private:
    QString jsonrpc_ = QStringLiteral("2.0");
    QString method_;
    QList<AnyEncodable> params_;
    QString id_;
};

} // namespace orvane
