#pragma once

#include "engine/FrameTextureItem.h"

#include <memory>

namespace orvane {

class VLCFrameSink;

// The view the libvlc engine draws on: the frames libvlc decodes into the sink are shown
// as the item's texture, the newest one whenever the GUI thread gets to it.
class VLCFrameView : public FrameTextureItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VLCFrameView(QQuickItem* parent = nullptr);
    ~VLCFrameView() override;

    // What the engine is made on.
    std::shared_ptr<VLCFrameSink> sink() const { return sink_; }

private:
    struct Link;

    void showLatestFrame();

    std::shared_ptr<VLCFrameSink> sink_;
    std::shared_ptr<Link> link_;
};

} // namespace orvane
