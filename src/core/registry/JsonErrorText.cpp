#include "core/registry/JsonErrorText.h"

#include <QStringList>

namespace orvane {

QString jsonErrorText(const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what());
    const qsizetype lastRead = text.indexOf(QStringLiteral("; last read:"));
    if (lastRead < 0)
        return text;
    // "; last read: '...'" quotes the bytes themselves; what follows it ("; expected ...")
    // names a kind of token and helps. The quoted bytes could fake that part, so it is kept
    // only when it is one of the parser's own names.
    static const QStringList tokenNames = {
        QStringLiteral("<uninitialized>"),
        QStringLiteral("true literal"),
        QStringLiteral("false literal"),
        QStringLiteral("null literal"),
        QStringLiteral("string literal"),
        QStringLiteral("number literal"),
        QStringLiteral("'['"),
        QStringLiteral("'{'"),
        QStringLiteral("']'"),
        QStringLiteral("'}'"),
        QStringLiteral("':'"),
        QStringLiteral("','"),
        QStringLiteral("<parse error>"),
        QStringLiteral("end of input"),
        QStringLiteral("'[', '{', or a literal"),
        QStringLiteral("unknown token"),
    };
    QString redacted = text.left(lastRead);
    const QString expectedMark = QStringLiteral("; expected ");
    const qsizetype expected = text.lastIndexOf(expectedMark);
    if (expected > lastRead) {
        const QString name = text.mid(expected + expectedMark.size());
        if (tokenNames.contains(name))
            redacted += expectedMark + name;
    }
    return redacted;
}

} // namespace orvane
