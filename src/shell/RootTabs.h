#pragma once

#include "shell/RootTab.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class AppearancesSettings;

// The root tabs as data: each row's title key, symbol, tab, the device classes it shows on,
// and the page its module registered. A tab whose page is not registered is left out.
class RootTabs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "left" for a sidebar, "top" for a tab bar: the viewer's home-tab position.
    Q_PROPERTY(QString position READ position NOTIFY positionChanged)

public:
    // Device classes as bits, as the device options count them.
    static constexpr qint64 phone = 2;
    static constexpr qint64 pad = 4;
    static constexpr qint64 mac = 8;
    static constexpr qint64 tv = 16;

    struct Row
    {
        QString titleKey;
        QString icon;
        RootTab tab;
        qint64 devices;
    };

    static RootTabs& shared();
    static RootTabs* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Not default-constructible, so that QML takes the shared instance through create().
    explicit RootTabs(AppearancesSettings& settings, QObject* parent = nullptr);

    static const QList<Row>& rows();
    void registerPage(RootTab tab, const QUrl& page);
    void clearPages();

    // The tabs shown on `device`, in table order: maps with "tab" (raw value), "titleKey",
    // "icon" and "page".
    Q_INVOKABLE QVariantList tabs(qint64 device = tv) const;

    QString position() const;

Q_SIGNALS:
    void positionChanged();
    void pagesChanged();

private:
    AppearancesSettings& settings_;
    std::map<RootTab, QUrl> pages_;
};

} // namespace orvane
