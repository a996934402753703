/*
 * Keeps header fields in a vector and finds them by a linear scan that ignores letter case. The
 * constructor, set and add all look for an equal name before they append, so a name occurs at most
 * once, and contains and value can rely on the first match.
 */
#include "restiva/HttpHeaders.h"

#include <algorithm>

namespace orvane {

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
{
    // Going through set collapses duplicates in the list: the last spelling and value win, at the
    // first one's place.
    for (const Field& field : fields)
        set(field.name, field.value);
}

std::vector<HttpHeaders::Field>::iterator HttpHeaders::find(const QString& name)
{
    return std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::vector<HttpHeaders::Field>::const_iterator HttpHeaders::find(const QString& name) const
{
    return std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void HttpHeaders::set(const QString& name, const QString& value)
{
    if (auto it = find(name); it != fields_.end())
        *it = Field{name, value};
    else
        fields_.push_back(Field{name, value});
}

void HttpHeaders::add(const QString& name, const QString& value)
{
    // The stored spelling stays: "Accept: a" plus "accept" with "b" gives "Accept: a,b".
    if (auto it = find(name); it != fields_.end())
        it->value += QLatin1Char(',') + value;
    else
        fields_.push_back(Field{name, value});
}

void HttpHeaders::remove(const QString& name)
{
    std::erase_if(fields_,
                  [&](const Field& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool HttpHeaders::contains(const QString& name) const
{
    return find(name) != fields_.end();
}

std::optional<QString> HttpHeaders::value(const QString& name) const
{
    if (auto it = find(name); it != fields_.end())
        return it->value;
    return std::nullopt;
}

} // namespace orvane
