#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace orvane::test {

// What a viewer reads of the visible items under `root`: their text, placeholder text and
// accessible name, each once per item. Hidden items and their children are skipped.
inline QStringList shownTexts(QQuickItem* root)
{
    QStringList texts;
    QList<QQuickItem*> pending;
    if (root)
        pending.append(root);
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() == 0)
            continue;
        for (const char* property : {"text", "placeholderText"}) {
            const QVariant value = item->property(property);
            if (value.metaType().id() == QMetaType::QString && !value.toString().isEmpty())
                texts.append(value.toString());
        }
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item)) {
            const QString name = accessible->text(QAccessible::Name);
            if (!name.isEmpty())
                texts.append(name);
        }
        pending.append(item->childItems());
    }
    return texts;
}

inline bool hasHan(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

// The shown texts with a Han character in them.
inline QStringList chineseShownTexts(QQuickItem* root)
{
    QStringList found;
    for (const QString& text : shownTexts(root)) {
        if (hasHan(text))
            found.append(text);
    }
    return found;
}

} // namespace orvane::test
