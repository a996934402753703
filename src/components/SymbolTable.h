#pragma once

#include "components/SharedQmlSingleton.h"
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;

namespace orvane {

// The one table of the interface's symbols and pictures: every symbol name and asset name
// the app shows (system-style names such as "play.fill", icon names such as
// "ic_fluent_home_24_filled", logos, backgrounds) maps either to a glyph of the bundled
// icon font or to a picture among the app's resources. SymbolImage draws an entry.
class SymbolTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The family of the icon font the glyphs come from.
    Q_PROPERTY(QString glyphFamily READ glyphFamily CONSTANT)

public:
    struct Entry
    {
        QString glyph;   // one character, or empty
        QString picture; // a resource path, or empty
        QString family;  // the glyph's font family when it is not glyphFamily
    };

    // Registers the icon font; needs the GUI application.
    // No default: QML must take the shared instance through create().
    explicit SymbolTable(QObject* parent);

    static SymbolTable& shared();
    static SymbolTable* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<SymbolTable>(); }

    QString glyphFamily() const { return glyphFamily_; }
    static std::optional<Entry> find(const QString& name);
    Q_INVOKABLE QStringList names() const;

    // {"glyph": text, "family": its font family, "picture": url}; an empty map for a name the table does not
    // know, which is logged the first time it is asked for.
    Q_INVOKABLE QVariantMap entry(const QString& name);
    // The picture's URL for an Image, or an empty URL.
    Q_INVOKABLE QUrl pictureUrl(const QString& name);

private:
    void reportUnknown(const QString& name);

    QString glyphFamily_;
    QSet<QString> reported_;
};

} // namespace orvane
