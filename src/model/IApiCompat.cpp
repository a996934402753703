/*
 * Words the notice for a list that is not whole; when both flags are set, missing items outrank
 * the cap.
 */
#include "model/IApiCompat.h"

#include <QCoreApplication>

namespace orvane {

QString PagedMedias::notice() const
{
    if (partMissing)
        return QCoreApplication::translate("Orvane", "list_part_not_loaded");
    if (cutAtCap)
        return QCoreApplication::translate("Orvane", "list_cut_at_cap %L1").arg(items.size());
    return QString();
}

} // namespace orvane
