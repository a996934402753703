#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerViewModel.h"
#endif

namespace orvane {

// What the overlay does with the side panel's choices: a track row switches the engine
// through the control callbacks (an index outside the engine's list, or no engine, does
// nothing), a playlist row makes that entry the playing item (an index outside the
// playlist does nothing), and a danmaku episode is loaded without waiting for it.
class PlayerEventActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("player/PlayerControlCallbacks.h")
    Q_MOC_INCLUDE("player/PlayerViewModel.h")
    Q_PROPERTY(orvane::PlayerViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(
        orvane::PlayerControlCallbacks* callbacks READ callbacks WRITE setCallbacks NOTIFY callbacksChanged)

public:
    using QObject::QObject;

    PlayerViewModel* viewModel() const { return viewModel_; }
    void setViewModel(PlayerViewModel* viewModel);
    PlayerControlCallbacks* callbacks() const { return callbacks_; }
    void setCallbacks(PlayerControlCallbacks* callbacks);

    // `type` is a panel kind's name; empty means the panel's current kind.
    Q_INVOKABLE void select(int index, const QString& type = {});
    // `anime` and `episode` are maps as DanDanVariant.h gives them.
    Q_INVOKABLE void selectDanmaku(const QVariantMap& anime, const QVariantMap& episode);

Q_SIGNALS:
    void viewModelChanged();
    void callbacksChanged();

private:
    QPointer<PlayerViewModel> viewModel_;
    QPointer<PlayerControlCallbacks> callbacks_;
};

} // namespace orvane
