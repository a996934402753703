#pragma once

#include "components/FocusGuideConfig.h"
#include "components/SharedQmlSingleton.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

class QQmlEngine;

namespace orvane {

// Bookkeeping of the focus: the focused item's identifier, a stack of focus contexts and
// the registered focus guides. Every time an identifier becomes current, "FocusDidChange"
// is posted on the default notification centre with {"focusedItem": identifier}. Each
// operation logs what it does. GUI thread only.
class FocusManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The focused item's identifier, or null when there is none.
    Q_PROPERTY(QVariant currentFocusedItem READ currentFocusedItemValue NOTIFY currentFocusedItemChanged)
    Q_PROPERTY(QStringList focusPath READ focusPath NOTIFY focusPathChanged)

public:
    // No default: QML must take the shared instance through create().
    explicit FocusManager(QObject* parent);

    // Created on first use; only the main window puts it into its tree.
    static FocusManager& shared();
    static FocusManager* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<FocusManager>(); }

    std::optional<QString> currentFocusedItem() const { return currentFocusedItem_; }
    QStringList focusPath() const { return focusPath_; }

    Q_INVOKABLE void updateFocus(const QString& identifier);
    Q_INVOKABLE void pushFocusContext(const QString& context);
    // Does nothing, and logs nothing, when the path is empty.
    Q_INVOKABLE void popFocusContext();
    // Empties the path and clears the focused item; posts nothing.
    Q_INVOKABLE void clearFocusContext();
    // Replaces a guide of the same identifier.
    void registerFocusGuide(const FocusGuideConfig& guide);
    Q_INVOKABLE void removeFocusGuide(const QString& identifier);
    // In the order of their identifiers.
    QList<FocusGuideConfig> allFocusGuides() const;
    // Five lines: the focused item, the path and the guides' identifiers.
    Q_INVOKABLE void logFocusTree() const;

Q_SIGNALS:
    void currentFocusedItemChanged();
    void focusPathChanged();

private:
    QVariant currentFocusedItemValue() const;
    void setCurrentFocusedItem(const std::optional<QString>& identifier);

    std::optional<QString> currentFocusedItem_;
    QStringList focusPath_;
    std::map<QString, FocusGuideConfig> focusGuides_;
};

} // namespace orvane
