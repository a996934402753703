#pragma once

#include <QString>
#include <QVariant>

namespace orvane {

class ORVXJSON
{
public:
    // The value tree of a JSON object or array (QVariantMap, QVariantList, strings, numbers,
    // Booleans, nulls). Any other text, a bare number or string included, logs the parse
    // error and answers an invalid QVariant; so does a null string, without a log.
    static QVariant parse(const QString& json);
};

} // namespace orvane
