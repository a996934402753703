#pragma once

#include "engine/ORVXGLRenderView.h"

namespace orvane {

// The default render view ("vulkan"): libmpv's OpenGL render API into the item's
// framebuffer, like ORVXGLRenderView, without a registry entry of its own.
class ORVXPlayerRenderView : public ORVXGLRenderView
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ORVXPlayerRenderView(QQuickItem* parent = nullptr)
        : ORVXGLRenderView(false, parent)
    {}
};

} // namespace orvane
