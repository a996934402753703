#pragma once

#include "player/TabBarVisibility.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Whether the root tab bar should be shown. Installs itself as the process's tab-bar
// visibility, through which the player page and the settings list hide and show the bar.
// GUI thread only.
class TabViewUIState : public QObject, public TabBarVisibility
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TabViewModel")
    Q_PROPERTY(bool visible READ visible WRITE setVisibleValue NOTIFY visibleChanged)

public:
    // Assigns `visible` only when it differs, so writes that change nothing wake nobody.
    class SmartProxy
    {
    public:
        explicit SmartProxy(TabViewUIState& target)
            : target_(target)
        {}
        void setVisible(bool visible);

    private:
        TabViewUIState& target_;
    };

    explicit TabViewUIState(QObject* parent = nullptr);

    bool visible() const { return visible_; }
    // Every write announces a change.
    void setVisibleValue(bool visible);
    SmartProxy smart() { return SmartProxy(*this); }

    // The tab-bar visibility: a change-only write.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void visibleChanged();

private:
    bool visible_ = true;
};

} // namespace orvane
