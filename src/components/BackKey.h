#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace orvane {

// Escape on a keyboard and Back on a remote are one key in this program: each closes the
// innermost open layer (menu, panel, sheet, card) and nothing beneath it. A layer says what
// that key does with the attached signal
//
//     BackKey.onPressed: panel.close()
//
// The press reaches the innermost item in the focus chain that has a handler, before that
// item's own Keys handlers, and goes no further. With `BackKey.enabled: false` the item lets
// it pass on to its parents, as an item without a handler does. On a Popup (a Menu) the
// handler takes the keys of the popup's own item; a popup closes itself on Escape alone.
// GUI thread only.
class BackKey : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BackKey is only an attached property")
    QML_ATTACHED(orvane::BackKey)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit BackKey(QObject* attachee);

    static BackKey* qmlAttachedProperties(QObject* object) { return new BackKey(object); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void pressed();
    void enabledChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void watchPopupItem();

private:
    void watch(QQuickItem* item);

    bool enabled_ = true;
    QPointer<QQuickItem> watched_;
};

} // namespace orvane
