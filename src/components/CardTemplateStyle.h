#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What a card family's attached `style` sets on an item: the card style for every card of
// that family inside the item (the nearest one wins). A style is a Component whose root
// takes `configuration`, the card view with the family's data and `isFocused`.
class CardTemplateStyle : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQmlComponent* style READ style WRITE setStyle NOTIFY styleChanged)

public:
    using QObject::QObject;

    QQmlComponent* style() const { return style_; }
    void setStyle(QQmlComponent* style);

Q_SIGNALS:
    void styleChanged();

private:
    QPointer<QQmlComponent> style_;
};

} // namespace orvane
