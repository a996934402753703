/*
 * Gives the action as a bare JSON string, not an object.
 */
#include "topshelf/TVTopShelfAction.h"

namespace orvane {

nlohmann::ordered_json TVTopShelfAction::toJson() const
{
    return url.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace orvane
