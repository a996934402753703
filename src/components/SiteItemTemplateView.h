/*
 * Holds what a site card needs to be drawn: the site, its selected and current states, and two
 * script functions. It draws nothing here; the base class gets the meta-object of
 * SiteItemTemplate, which ties the view to that card family. Bindings in a style follow the change
 * signals the setters emit.
 */
#pragma once

#include "components/CardTemplateView.h"
#include "components/SiteItem.h"
#include "components/SiteItemTemplate.h"

#include <QJSValue>

namespace orvane {

// One site's card, drawn by the installed site style. The edit and delete actions are
// functions the style's menu calls; without a delete action the menu offers no deletion.
// (QML keeps names beginning with "on" for signal handlers, hence "…Action".)
class SiteItemTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::SiteItem site READ site WRITE setSite NOTIFY siteChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent WRITE setIsCurrent NOTIFY isCurrentChanged)
    Q_PROPERTY(QJSValue deleteAction READ deleteAction WRITE setDeleteAction NOTIFY deleteActionChanged)
    Q_PROPERTY(QJSValue editAction READ editAction WRITE setEditAction NOTIFY editActionChanged)

public:
    explicit SiteItemTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(SiteItemTemplate::staticMetaObject, parent)
    {}

    SiteItem site() const { return site_; }
    void setSite(const SiteItem& site)
    {
        // Compares the name, address and type, so an equal copy of the site causes no signal and
        // no new evaluation of bindings.
        if (site == site_)
            return;
        site_ = site;
        Q_EMIT siteChanged();
    }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected)
    {
        if (selected == isSelected_)
            return;
        isSelected_ = selected;
        Q_EMIT isSelectedChanged();
    }
    bool isCurrent() const { return isCurrent_; }
    void setIsCurrent(bool current)
    {
        if (current == isCurrent_)
            return;
        isCurrent_ = current;
        Q_EMIT isCurrentChanged();
    }
    QJSValue deleteAction() const { return deleteAction_; }
    // Unlike the setters above, the two action setters make no comparison, so assigning the same
    // function again still emits. Until one is set the value is undefined, so a caller should
    // check that it is callable.
    void setDeleteAction(const QJSValue& action)
    {
        deleteAction_ = action;
        Q_EMIT deleteActionChanged();
    }
    QJSValue editAction() const { return editAction_; }
    void setEditAction(const QJSValue& action)
    {
        editAction_ = action;
        Q_EMIT editActionChanged();
    }

Q_SIGNALS:
    void siteChanged();
    void isSelectedChanged();
    void isCurrentChanged();
    void deleteActionChanged();
    void editActionChanged();

private:
    SiteItem site_;
    bool isSelected_ = false;
    bool isCurrent_ = false;
    QJSValue deleteAction_;
    QJSValue editAction_;
};

} // namespace orvane
