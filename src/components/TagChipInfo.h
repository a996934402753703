#pragma once

#include "components/SharedQmlSingleton.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class AppearancesSettings;

// What a tag chip reads for QML: the tag colour setting (notifying, so every chip redraws
// when it changes) and a fresh choice of colours from the built-in colour table.
class TagChipInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "colorful" or "pure".
    Q_PROPERTY(QString tagColorStyle READ tagColorStyle NOTIFY tagColorStyleChanged)

public:
    explicit TagChipInfo(AppearancesSettings& settings, QObject* parent = nullptr);

    // Follows AppearancesSettings::shared().
    static TagChipInfo& shared();
    static TagChipInfo* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<TagChipInfo>(); }

    QString tagColorStyle() const;

    // {"text", "fill", "border", "borderWidth"} for a chip under the given setting text; any
    // text but "pure" is colorful, which draws a new set on every call.
    Q_INVOKABLE QVariantMap colours(const QString& style) const;

Q_SIGNALS:
    void tagColorStyleChanged();

private:
    AppearancesSettings& settings_;
};

} // namespace orvane
