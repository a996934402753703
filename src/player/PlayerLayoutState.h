#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "player/PlayerViewModel.h"
#endif

namespace orvane {

// The two layout choices of the player's state as their case names for QML: the side
// panel's kind (read) and the orientation the viewer picked (read and written; a name of
// no orientation is ignored).
class PlayerLayoutState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("player/PlayerViewModel.h")
    Q_PROPERTY(orvane::PlayerViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString panelType READ panelType NOTIFY panelTypeChanged)
    Q_PROPERTY(QString orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)

public:
    using QObject::QObject;

    PlayerViewModel* viewModel() const { return viewModel_; }
    void setViewModel(PlayerViewModel* viewModel);
    QString panelType() const;
    QString orientation() const;
    void setOrientation(const QString& name);

Q_SIGNALS:
    void viewModelChanged();
    void panelTypeChanged();
    void orientationChanged();

private:
    QPointer<PlayerViewModel> viewModel_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace orvane
