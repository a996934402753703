/*
 * Turns an exception into text, cutting a JSON parser's message before the part that quotes its
 * input.
 */
#include "core/storage/KVClass.h"

namespace orvane {

QString KVClass::describe(const std::exception& error)
{
    QString description = QString::fromUtf8(error.what());
    const qsizetype quoted = description.indexOf(QStringLiteral("; last read:"));
    if (quoted >= 0)
        description.truncate(quoted);
    return description;
}

} // namespace orvane
