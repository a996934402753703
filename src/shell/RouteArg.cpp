/*
 * Hashes a route value by type id and text, and a wrapped one by its inner value, source and ns,
 * the fields its equality compares.
 */
#include "shell/RouteArg.h"

#include <QHashFunctions>

namespace orvane {

RouteArg::RouteArg(QVariant data, QString source, QString ns)
    : data(std::move(data))
    , source(std::move(source))
    , ns(std::move(ns))
{}

size_t routeHash(const QVariant& value, size_t seed)
{
    if (value.metaType() == QMetaType::fromType<RouteArg>())
        return qHash(value.value<RouteArg>(), seed);
    // Values without a text form hash by type alone, so unequal ones collide and equality must
    // separate them.
    const QString text = value.canConvert<QString>() ? value.toString() : QString();
    return qHashMulti(seed, value.metaType().id(), text);
}

size_t qHash(const RouteArg& arg, size_t seed)
{
    return qHashMulti(seed, routeHash(arg.data), arg.source, arg.ns);
}

} // namespace orvane

#include "moc_RouteArg.cpp"
