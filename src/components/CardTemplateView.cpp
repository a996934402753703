/*
 * Finds the nearest installed style for a card and keeps one body item made from it.
 * componentComplete() starts the first lookup; later ones come from a parent change or from the
 * connections in watches_, which each lookup drops and builds again. A lookup that finds another
 * style calls rebuildBody(). Size flows both ways: the body's implicit size becomes this item's,
 * and this item's actual size is set on the body.
 */
#include "components/CardTemplateView.h"

#include "components/ActorTemplateView.h"
#include "components/CardTemplateStyle.h"
#include "components/EpisodeInlineTemplateView.h"
#include "components/MediaItemTemplateView.h"
#include "components/RecommendationItemTemplateView.h"
#include "components/SiteItemTemplateView.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(cardLog, "orvane.cards")

} // namespace

CardTemplateView::CardTemplateView(const QMetaObject& family, QQuickItem* parent)
    : QQuickItem(parent)
    , family_(family)
{
    // As a focus scope, this item passes active focus on to the body, which rebuildBody() marks as
    // focused inside it.
    setFlag(ItemIsFocusScope);
}

CardTemplateView::~CardTemplateView()
{
    // Otherwise the connections would last until the QObject base is destroyed, and a signal
    // before that could run resolveStyle() on a half-destroyed view.
    disconnectWatches();
}

void CardTemplateView::componentComplete()
{
    QQuickItem::componentComplete();
    resolveStyle();
}

void CardTemplateView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Moves before completion are skipped because componentComplete() does the first lookup. This
    // branch covers the item's own moves, so resolveStyle() watches parentChanged on the ancestors
    // only.
    if (change == ItemParentHasChanged && isComponentComplete())
        resolveStyle();
    if (change == ItemActiveFocusHasChanged && isFocused_ != value.boolValue) {
        isFocused_ = value.boolValue;
        Q_EMIT isFocusedChanged();
    }
}

void CardTemplateView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (body_)
        body_->setSize(newGeometry.size());
}

void CardTemplateView::disconnectWatches()
{
    for (const auto& connection : watches_)
        QObject::disconnect(connection);
    watches_.clear();
}

// Walks from this item up, watching every item on the way (a move anywhere above changes
// what is found) and its installed style; the nearest style set wins.
void CardTemplateView::resolveStyle()
{
    disconnectWatches();
    QQmlComponent* found = nullptr;
    const QQmlAttachedPropertiesFunc attached = qmlAttachedPropertiesFunction(this, &family_);
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        // Passing true creates the attached object where none exists, so a style set there later
        // is noticed too.
        auto* installed = qobject_cast<CardTemplateStyle*>(qmlAttachedPropertiesObject(item, attached, true));
        if (installed) {
            watches_.push_back(
                connect(installed, &CardTemplateStyle::styleChanged, this, &CardTemplateView::resolveStyle));
            // The walk goes on after a match to keep the items above watched; a style further up
            // doesn't replace the one found.
            if (!found)
                found = installed->style();
        }
        if (item != this)
            watches_.push_back(
                connect(item, &QQuickItem::parentChanged, this, &CardTemplateView::resolveStyle));
    }
    // The watches are renewed by now, but with the same style the body and its state stay.
    if (found == style_)
        return;
    style_ = found;
    Q_EMIT styleChanged();
    rebuildBody();
}

void CardTemplateView::rebuildBody()
{
    if (body_) {
        body_->setParentItem(nullptr);
        delete body_.data();
    }
    if (!style_) {
        setImplicitSize(0, 0);
        Q_EMIT bodyChanged();
        return;
    }
    // The style's own creation context lets it resolve names from where it was declared.
    QQmlContext* context = style_->creationContext() ? style_->creationContext() : qmlContext(this);
    // Set as an initial property, `configuration` is there before the body completes.
    QObject* made = style_->createWithInitialProperties(
        {{QStringLiteral("configuration"), QVariant::fromValue(static_cast<QObject*>(this))}}, context);
    body_ = qobject_cast<QQuickItem*>(made);
    if (!body_) {
        qCWarning(cardLog) << "a card style made no item:" << style_->errorString();
        // Covers a root object that is not an item; deleting null after a failed creation is
        // harmless.
        delete made;
        setImplicitSize(0, 0);
        Q_EMIT bodyChanged();
        return;
    }
    // The QObject parent owns the body, while the parent item makes it part of the scene.
    body_->setParent(this);
    body_->setParentItem(this);
    body_->setFocus(true);
    connect(body_, &QQuickItem::implicitWidthChanged, this, &CardTemplateView::followBodySize);
    connect(body_, &QQuickItem::implicitHeightChanged, this, &CardTemplateView::followBodySize);
    followBodySize();
    // Comes after followBodySize(), because a view without an explicit size takes its implicit one
    // and the body must get the result.
    body_->setSize(size());
    Q_EMIT bodyChanged();
}

void CardTemplateView::followBodySize()
{
    if (body_)
        setImplicitSize(body_->implicitWidth(), body_->implicitHeight());
}

} // namespace orvane

#include "moc_CardTemplateView.cpp"

// The card families' template and view classes are all inline, and this is the one source of
// the card classes: their meta-objects are compiled here, where the base they share is parsed
// already, instead of in a unit of their own.
#include "moc_ActorTemplate.cpp"
#include "moc_ActorTemplateView.cpp"
#include "moc_EpisodeInlineTemplate.cpp"
#include "moc_EpisodeInlineTemplateView.cpp"
#include "moc_MediaItemTemplate.cpp"
#include "moc_MediaItemTemplateView.cpp"
#include "moc_MediaTemplateView.cpp"
#include "moc_RecommendationItemTemplate.cpp"
#include "moc_RecommendationItemTemplateView.cpp"
#include "moc_SiteItemTemplate.cpp"
#include "moc_SiteItemTemplateView.cpp"
