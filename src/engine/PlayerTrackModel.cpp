/*
 * Joins a track's id, language and title in one pass, so a "%1" inside a title stays literal.
 */
#include "engine/PlayerTrackModel.h"

namespace orvane {

QString PlayerTrackModel::description() const
{
    return QStringLiteral("%1 %2 %3").arg(ID, lang, title);
}

} // namespace orvane
