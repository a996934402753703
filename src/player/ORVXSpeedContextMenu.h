#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <utility>
#include <vector>

namespace orvane {

// The playback-rate menu: six rates, each with its multiplier glyph, under the title of
// the key "setting.video.play_rate". Choosing one hands its rate text ("1.5x") to
// `onClick`; nothing parses it here.
class ORVXSpeedContextMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The string-table key of the menu's title.
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    // [{"rate": text, "glyph": one glyph of Icons}], in the menu's order.
    Q_PROPERTY(QVariantList rates READ rates CONSTANT)

public:
    struct Action
    {
        QString title; // the rate text
        QString glyph;
        // Reaches `onClick` only while the menu object still exists.
        std::function<void()> handler;
    };
    struct Menu
    {
        QString titleKey;
        std::vector<Action> children;
    };

    static inline const QString playRateKey = QStringLiteral("setting.video.play_rate");

    // (rate text, glyph), slowest first.
    static const std::vector<std::pair<QString, QString>>& rateTable();

    using QObject::QObject;

    std::function<void(const QVariant& rate)> onClick;

    Menu speedMenu();
    // The menu handed out as a context or primary-action menu; its order is kept.
    Menu menuConfiguration() { return speedMenu(); }

    QString titleKey() const { return playRateKey; }
    QVariantList rates() const;
    // The QML menu's choice of a rate; an unknown rate does nothing.
    Q_INVOKABLE void choose(const QString& rate);
};

} // namespace orvane
