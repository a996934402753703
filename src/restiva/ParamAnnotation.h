#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// What one argument of a declared operation is for.
class ParamAnnotation
{
public:
    enum class Kind
    {
        Path,
        Query,
        Header,
        Part,
        Custom,
        None,
        Body
    };

    // Text substituted for the placeholder `key` in the path.
    static ParamAnnotation path(QString key) { return {Kind::Path, std::move(key)}; }
    // A query parameter named `key`.
    static ParamAnnotation query(QString key) { return {Kind::Query, std::move(key)}; }
    // A request header named `key`.
    static ParamAnnotation header(QString key) { return {Kind::Header, std::move(key)}; }
    // A file part named `key` of a multipart form.
    static ParamAnnotation part(QString key) { return {Kind::Part, std::move(key)}; }
    // Only the name "QueryMap" means something: every entry of the value becomes a query
    // parameter. `args` is carried along and read by nobody.
    static ParamAnnotation custom(QString name, QStringList args = {})
    {
        ParamAnnotation annotation(Kind::Custom, std::move(name));
        annotation.args_ = std::move(args);
        return annotation;
    }
    static ParamAnnotation queryMap() { return custom(QStringLiteral("QueryMap")); }
    // The argument is not sent.
    static ParamAnnotation none() { return {Kind::None, {}}; }
    // Body parameters: a dictionary's entries, or the value under the argument's name.
    static ParamAnnotation body() { return {Kind::Body, {}}; }

    Kind kind() const { return kind_; }
    // The placeholder, wire, header or field name of path, query, header and part.
    const QString& key() const { return text_; }
    // The name of a custom annotation.
    const QString& name() const { return text_; }
    const QStringList& args() const { return args_; }

    bool operator==(const ParamAnnotation&) const = default;

private:
    ParamAnnotation(Kind kind, QString text)
        : kind_(kind)
        , text_(std::move(text))
    {}

    Kind kind_;
    QString text_;
    QStringList args_;
};

} // namespace orvane
