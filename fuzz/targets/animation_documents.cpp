// Animation documents a viewer imports as the loading animation, from a file or an address:
// the check that decides whether a document is one before it is kept and shown.
//
// Input: the document's bytes.
// Properties: no crash; an accepted document is a JSON object whose version is a text,
// whose frame rate, in and out points and size are numbers (the out point after the in
// point) and whose layers are a list; written again as JSON it is still accepted.

#include "FuzzTarget.h"

#include "settings/AnimationLoader.h"

#include <QJsonDocument>
#include <QJsonObject>

ORVANE_FUZZ_TARGET(animation_documents)
{
    using namespace orvane;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!AnimationLoader::isAnimationDocument(bytes))
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    fuzz::check(document.isObject(), "an accepted document is a JSON object");
    const QJsonObject root = document.object();
    fuzz::check(root.value(QLatin1String("v")).isString() && root.value(QLatin1String("layers")).isArray(),
                "an accepted document has a version and layers");
    for (const char* key : {"fr", "ip", "op", "w", "h"})
        fuzz::check(root.value(QLatin1String(key)).isDouble(), "an accepted document has its numbers",
                    QString::fromLatin1(key));
    fuzz::check(root.value(QLatin1String("op")).toDouble() > root.value(QLatin1String("ip")).toDouble(),
                "an accepted document ends after it starts");
    fuzz::check(AnimationLoader::isAnimationDocument(document.toJson(QJsonDocument::Compact)),
                "an accepted document written again is accepted");
    return 0;
}
