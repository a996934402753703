#pragma once

#include "restiva/AnyValue.h"

#include <QString>
#include <QUrl>

namespace orvane {

// The URL query and URL-form encoding of parameters: pairs sorted by key and joined by
// "&", lists as "key[]" once per element, nested dictionaries as "key[sub]", Booleans as
// 1 and 0. Keys and values are percent-escaped in UTF-8; only ASCII letters and digits and
// "-._~/?" stay as they are.
class QueryEncoder
{
public:
    static QString escape(const QString& text);
    static QString encode(const AnyValue::Map& parameters);
    // Appends the encoded parameters to the URL's query after "&", or makes them its
    // query; no parameters leave the URL as it is.
    static QUrl append(const QUrl& url, const AnyValue::Map& parameters);
};

} // namespace orvane
