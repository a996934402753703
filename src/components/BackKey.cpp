#include "components/BackKey.h"

#include <QKeyEvent>
#include <QQmlInfo>
#include <QQuickItem>

namespace orvane {

namespace {

bool isBack(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

} // namespace

BackKey::BackKey(QObject* attachee)
    : QObject(attachee)
{
    // Key events reach an item through its event filters first, so the press is the
    // layer's whatever other key handlers the item has.
    if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
        watch(item);
        return;
    }
    // A popup (a menu) closes itself on Escape only: its keys arrive at the item that holds
    // its content, which it makes with the content and shows with the popup.
    if (attachee->inherits("QQuickPopup")) {
        connect(attachee, SIGNAL(contentItemChanged()), this, SLOT(watchPopupItem()));
        connect(attachee, SIGNAL(aboutToShow()), this, SLOT(watchPopupItem()));
        watchPopupItem();
        return;
    }
    qmlWarning(attachee) << "BackKey works on an Item or a Popup only";
}

void BackKey::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Q_EMIT enabledChanged();
}

void BackKey::watch(QQuickItem* item)
{
    if (item == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = item;
    if (item)
        item->installEventFilter(this);
}

void BackKey::watchPopupItem()
{
    const auto* content = parent()->property("contentItem").value<QQuickItem*>();
    if (content && content->parentItem())
        watch(content->parentItem());
}

bool BackKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != watched_ || !enabled_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isBack(key->key()))
        return false;
    key->accept();
    Q_EMIT pressed();
    return true;
}

} // namespace orvane

#include "moc_BackKey.cpp"
