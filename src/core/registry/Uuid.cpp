/*
 * Draws a random UUID and upper-cases Qt's lower-case text.
 */
#include "core/registry/Uuid.h"

#include <QUuid>

namespace orvane {

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace orvane
