#pragma once

#include "settings/SettingSidebarItem.h"
#include "shell/RouteDestinations.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The fixed catalogue of the settings area: the eight categories the list page shows first,
// the four support rows it shows after them, and the page each settings path opens.
class SettingPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Maps with "id", "icon", "title" and "path", in display order.
    Q_PROPERTY(QVariantList categories READ categoryList CONSTANT)
    // Maps with "icon", "caption" (a string-table key) and "actionable".
    Q_PROPERTY(QVariantList supportRows READ supportRowList CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString aboutVersion READ aboutVersion CONSTANT)

public:
    enum class SupportAction
    {
        none,
        review,
        help,
        contact,
    };

    struct SupportRow
    {
        QString icon;
        QString caption;
        SupportAction action;
    };

    static SettingPage& shared();
    static SettingPage* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Built once, on first use from any thread, and never changed.
    static const QList<SettingSidebarItem>& categories();
    static const QList<SupportRow>& supportRows();

    // The page of one settings path, compared exactly; any other text answers the empty
    // page on the material. Each push builds the page anew.
    static RoutePage detailView(const QString& path);
    // The route row of SettingPageArgs: the list page for "setting", else detailView().
    static RoutePage route(const QVariant& value);
    static QUrl listPage();

    // Runs the support row's action: a link through ProductInfo, or nothing.
    Q_INVOKABLE void runSupportAction(int row) const;
    // A route value for the path, with a fresh id.
    Q_INVOKABLE QVariant pageArgs(const QString& path) const;

    QVariantList categoryList() const;
    QVariantList supportRowList() const;
    QString versionLine() const;
    QString aboutVersion() const;

private:
    using QObject::QObject;
};

} // namespace orvane
