#include "model/IApiCompat.h"

#include <QCoreApplication>

namespace orvane {

QString PagedMedias::notice() const
{
    if (pageLeftOut)
        return QCoreApplication::translate("PagedMedias",
                                           "Part of this list could not be loaded. Refresh to try again.");
    if (cutAtCap)
        return QCoreApplication::translate("PagedMedias", "Only the first %L1 items of this list are shown.")
            .arg(items.size());
    return QString();
}

} // namespace orvane
