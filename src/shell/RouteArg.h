#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace orvane {

// A route value wrapped with the element a page transition starts from. The page is chosen
// and built from `data` alone; `source` and `ns` only name the element.
class RouteArg
{
    Q_GADGET
    Q_PROPERTY(QVariant data MEMBER data)
    Q_PROPERTY(QString source MEMBER source)

public:
    RouteArg() = default;
    RouteArg(QVariant data, QString source, QString ns);

    QVariant data;
    QString source;
    // The animation namespace of the element.
    QString ns;

    friend bool operator==(const RouteArg&, const RouteArg&) = default;
};

size_t qHash(const RouteArg& arg, size_t seed = 0);

// A hash consistent with QVariant equality for the route values: equal values have the same
// type and, where the type has a text form, the same text.
size_t routeHash(const QVariant& value, size_t seed = 0);

} // namespace orvane

Q_DECLARE_METATYPE(orvane::RouteArg)
