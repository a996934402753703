#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The app's texts by key for the language of the system, read from the shipped tables
// (English when there is none for the language). A key without a text reads as itself.
class StringTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StringTable& shared();
    static StringTable* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // `language` is a two-letter code.
    explicit StringTable(const QString& language, QObject* parent = nullptr);

    Q_INVOKABLE QString text(const QString& key) const;

private:
    QHash<QString, QString> texts_;
};

} // namespace orvane
