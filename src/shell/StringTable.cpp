/*
 * Loads one language's table into a hash when constructed; lookups afterwards never touch the
 * file.
 */
#include "shell/StringTable.h"

#include "shell/QmlShared.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace orvane {

namespace {
QString tablePath(const QString& language)
{
    return QStringLiteral(":/qt/qml/Orvane/Shell/strings/%1.json").arg(language);
}
} // namespace

StringTable& StringTable::shared()
{
    // The first two letters of the locale name choose the table: "de_DE" gives "de".
    static StringTable instance(QLocale::system().name().left(2));
    return instance;
}

StringTable* StringTable::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

StringTable::StringTable(const QString& language, QObject* parent)
    : QObject(parent)
{
    QFile file(tablePath(language));
    if (!file.exists())
        file.setFileName(tablePath(QStringLiteral("en")));
    // Without a readable table the hash stays empty and text() returns each key unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    // A value that is not a JSON string is stored as an empty text, which text() returns instead
    // of the key.
    for (auto it = object.begin(); it != object.end(); ++it)
        texts_.insert(it.key(), it.value().toString());
}

QString StringTable::text(const QString& key) const
{
    return texts_.value(key, key);
}

} // namespace orvane

#include "moc_StringTable.cpp"
