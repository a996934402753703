#pragma once

#include "components/ORVXColorGradient.h"
#include "components/ORVXColorModel.h"
#include "components/SharedQmlSingleton.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The built-in table of named colour sets and gradient pairs that tag chips are coloured
// from. The shared instance loads the table shipped with the app once, at first use; a
// table that does not decode leaves both collections empty, which readers must accept.
class ORVXColorScheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    // Empty, then loaded from the built-in table.
    explicit ORVXColorScheme(QObject* parent);

    static ORVXColorScheme& sharedInstance();
    static ORVXColorScheme& shared() { return sharedInstance(); }
    static ORVXColorScheme* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<ORVXColorScheme>(); }

    const QMap<QString, ORVXColorModel>& scheme() const { return scheme_; }
    void setScheme(QMap<QString, ORVXColorModel> scheme) { scheme_ = std::move(scheme); }
    const QList<ORVXColorGradient>& gradient() const { return gradient_; }
    void setGradient(QList<ORVXColorGradient> gradient) { gradient_ = std::move(gradient); }

    // Replaces the table with the built-in one, or leaves it as it was when that does not
    // decode.
    void loadBuiltinScheme();
    // Takes over the table of a JSON text; false (table unchanged) when it does not decode:
    // both "scheme" and "gradient" are required.
    bool load(const QByteArray& json);
    nlohmann::ordered_json toJson() const;

    QStringList names() const { return scheme_.keys(); }
    // {"color", "border", "background"} of a set; an empty map for a name not in the table.
    Q_INVOKABLE QVariantMap colorSet(const QString& name) const;

private:
    QMap<QString, ORVXColorModel> scheme_;
    QList<ORVXColorGradient> gradient_;
};

} // namespace orvane
