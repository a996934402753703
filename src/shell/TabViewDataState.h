#pragma once

#include "shell/RootTab.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Which root tab is selected; the viewer's choice of tab is its only writer. GUI thread only.
class TabViewDataState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TabViewModel")
    // The tab's raw value; an unknown text changes nothing.
    Q_PROPERTY(
        QString selectedTabIndex READ selectedTabText WRITE setSelectedTabText NOTIFY selectedTabIndexChanged)

public:
    // Holds its target without owning it; nothing writes through it yet.
    struct SmartProxy
    {
        TabViewDataState& target;
    };

    explicit TabViewDataState(QObject* parent = nullptr);

    RootTab selectedTabIndex() const { return selectedTabIndex_; }
    void setSelectedTabIndex(RootTab tab);
    QString selectedTabText() const;
    void setSelectedTabText(const QString& rawValue);

    SmartProxy smart() { return SmartProxy{*this}; }

Q_SIGNALS:
    void selectedTabIndexChanged();

private:
    RootTab selectedTabIndex_ = RootTab::home;
};

} // namespace orvane
