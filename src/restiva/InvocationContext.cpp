/*
 * Finds the verb and path of a call by scanning its markers in written order; a verb without
 * arguments yields an empty path.
 */
#include "restiva/InvocationContext.h"

namespace orvane {

std::optional<InvocationContext::HttpInfo> InvocationContext::httpInfo() const
{
    static const QStringList verbs{"GET", "POST", "PUT", "DELETE", "PATCH"};
    for (const MethodMetadata& marker : metadata_) {
        if (verbs.contains(marker.name, Qt::CaseSensitive))
            return HttpInfo{marker.name, marker.arguments.value(0)};
    }
    return std::nullopt;
}

} // namespace orvane
