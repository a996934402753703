#pragma once

#include "shell/TabViewDataState.h"
#include "shell/TabViewUIState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The root tab bar's state: the selected tab and the bar's visibility. Announces nothing of
// its own. GUI thread only.
class TabViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::TabViewDataState* tab READ tab CONSTANT)
    Q_PROPERTY(orvane::TabViewUIState* ui READ ui CONSTANT)

public:
    // The window's tab state, made on first use.
    static TabViewModel& shared();
    static TabViewModel* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Takes a parent (null for none) so that QML asks create() for the shared instance
    // instead of making one of its own.
    explicit TabViewModel(QObject* parent);

    TabViewDataState* tab() const { return tab_; }
    TabViewUIState* ui() const { return ui_; }

private:
    TabViewDataState* const tab_;
    TabViewUIState* const ui_;
};

} // namespace orvane
