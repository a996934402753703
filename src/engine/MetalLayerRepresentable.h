#pragma once

#include "engine/PlayerOption.h"
#include "engine/WeakPlayerRef.h"
#include "settings/SettingsTypes.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

class ORVXVideoPlayer;
class ORVXVideoPlayerDelegate;

// Hosts video in the player page. When it is first shown in a window it creates the engine
// the settings name (libmpv for "mpv", libvlc for any other player) on a render view (for
// libmpv the one `renderType` names), hands the engine to `commander` and `viewModel`,
// loads `videoURL`, registers the engine for lifecycle messages and tells it of size
// changes. While a window is open on an external display, the video is shown there and
// the page shows a placeholder; it comes back when that window goes.
//
// The engine lives as long as this item; its native teardown is the player's quit().
class MetalLayerRepresentable : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::PlayerRenderBackend renderType READ renderType WRITE setRenderType NOTIFY renderTypeChanged)
    Q_PROPERTY(QString videoURL READ videoURL WRITE setVideoURL NOTIFY videoURLChanged)
    Q_PROPERTY(
        QSizeF fixedSize READ fixedSize WRITE setFixedSize RESET resetFixedSize NOTIFY fixedSizeChanged)
    Q_PROPERTY(orvane::WeakPlayerRef* commander READ commander WRITE setCommander NOTIFY commanderChanged)
    Q_PROPERTY(orvane::WeakPlayerRef* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The video is drawn into the window under everything else this frame: what lies under
    // this item must be transparent meanwhile.
    Q_PROPERTY(bool videoUnderScene READ videoUnderScene NOTIFY videoUnderSceneChanged)

public:
    // The render type starts as the stored render backend, read now.
    explicit MetalLayerRepresentable(QQuickItem* parent = nullptr);
    ~MetalLayerRepresentable() override;

    // Fixed once the view is made; later changes are ignored.
    PlayerRenderBackend renderType() const { return renderType_; }
    void setRenderType(PlayerRenderBackend renderType);

    // Read when the view is made, as soon as the item is in a window: set them before.
    QString videoURL() const { return videoURL_; }
    void setVideoURL(const QString& url);
    void setOption(std::optional<PlayerOption> option) { option_ = std::move(option); }
    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

    // A size the video keeps instead of following this item's size; none by default.
    QSizeF fixedSize() const { return fixedSize_.value_or(QSizeF()); }
    void setFixedSize(const QSizeF& size);
    void resetFixedSize();

    // Weak holders that receive the engine: the page's own, and its view model's player.
    WeakPlayerRef* commander() const { return commander_; }
    void setCommander(WeakPlayerRef* commander);
    WeakPlayerRef* viewModel() const { return viewModel_; }
    void setViewModel(WeakPlayerRef* viewModel);

    // The engine and the render view, once made.
    std::shared_ptr<ORVXVideoPlayer> player() const { return player_; }
    QQuickItem* contentView() const { return contentView_.get(); }
    bool videoUnderScene() const;

    // Loads a URL into the engine, when there is one.
    void loadVideo(const QString& url);

Q_SIGNALS:
    void renderTypeChanged();
    void videoURLChanged();
    void fixedSizeChanged();
    void commanderChanged();
    void viewModelChanged();
    // The engine and the render view exist.
    void viewMade();
    void videoUnderSceneChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void makeViewWhenShown();
    void makeView();
    std::shared_ptr<ORVXVideoPlayer> createPlayer(const std::shared_ptr<QQuickItem>& view);
    void load(const std::shared_ptr<ORVXVideoPlayer>& player);
    void moveToExternalDisplay(QQuickItem* renderView);
    void showPlaceholder();
    void handPlayerToViewModel();
    // Only a view shown here, edge to edge, may draw under the window's scene.
    void letViewDrawUnderScene(bool may);

    PlayerRenderBackend renderType_;
    QString videoURL_;
    std::optional<PlayerOption> option_;
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate_;
    std::optional<QSizeF> fixedSize_;
    QPointer<WeakPlayerRef> commander_;
    QPointer<WeakPlayerRef> viewModel_;

    // What the coordinator holds: the engine and the render view, strongly.
    std::shared_ptr<ORVXVideoPlayer> player_;
    std::shared_ptr<QQuickItem> contentView_;
    bool made_ = false;
};

} // namespace orvane
