#pragma once

#include "components/SharedQmlSingleton.h"
#include "shell/MediaItem.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class AppearancesSettings;

// What the cards and backgrounds read for QML: the appearance settings they draw by
// (notifying, so a change shows at once) and the texts worked out from an item.
class CardInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showUnwatchCount READ showUnwatchCount NOTIFY showUnwatchCountChanged)
    Q_PROPERTY(bool showMediaRating READ showMediaRating NOTIFY showMediaRatingChanged)
    Q_PROPERTY(bool reduceCardEffect READ reduceCardEffect NOTIFY reduceCardEffectChanged)
    // "image", "color" or "none", as stored.
    Q_PROPERTY(QString backgroundType READ backgroundType NOTIFY backgroundTypeChanged)

public:
    explicit CardInfo(AppearancesSettings& settings, QObject* parent = nullptr);

    // Follows AppearancesSettings::shared().
    static CardInfo& shared();
    static CardInfo* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<CardInfo>(); }

    bool showUnwatchCount() const;
    bool showMediaRating() const;
    bool reduceCardEffect() const;
    QString backgroundType() const;

    // {"badge": text, "ribbon": text}, each empty when not shown. The flags are passed in so
    // that a binding over this call follows the settings.
    Q_INVOKABLE QVariantMap marks(const orvane::MediaItem& item, bool showUnwatchCount,
                                  bool showMediaRating) const;
    // The hero banner's texts: "subtitle", "accessibleName" and "artwork".
    Q_INVOKABLE QVariantMap heroBanner(const orvane::MediaItem& item) const;
    // A rating badge's {"icon", "value", "color"} from a source and a rating.
    Q_INVOKABLE QVariantMap imdb(double rating) const;
    Q_INVOKABLE QVariantMap tmdb(double rating) const;
    Q_INVOKABLE QVariantMap trakt(double rating) const;
    Q_INVOKABLE QVariantMap rottenTomatoes(int percent) const;
    Q_INVOKABLE QVariantMap metascore(double rating) const;

Q_SIGNALS:
    void showUnwatchCountChanged();
    void showMediaRatingChanged();
    void reduceCardEffectChanged();
    void backgroundTypeChanged();

private:
    AppearancesSettings& settings_;
};

} // namespace orvane
