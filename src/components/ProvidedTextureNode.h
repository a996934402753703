#pragma once

#include <QPointer>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

namespace orvane {

// Textured triangles over a texture provider's texture (an Image's, say), linearly filtered,
// opaque where the texture has no alpha channel. The texture is read from the provider before
// every frame the node draws: the provider's texture can change, and the old one go, in a frame
// in which the item is not synchronised. Nodes over one texture compare equal and batch.
class ProvidedTextureNode : public QSGGeometryNode
{
public:
    ProvidedTextureNode();

    void preprocess() override;

protected:
    // Draws `provider`'s texture from now on, the geometry made anew.
    void follow(QSGTextureProvider* provider);
    // Whether the geometry must be made anew though the texture is the same.
    virtual bool stale() const { return false; }
    // Makes the geometry for `texture` (null when the provider has none).
    virtual void fill(QSGGeometry& geometry, QSGTexture* texture) = 0;

private:
    void rebuild(QSGTexture* texture);

    QSGGeometry geometry_;
    QSGTextureMaterial material_;
    QSGOpaqueTextureMaterial opaqueMaterial_;
    QPointer<QSGTextureProvider> provider_;
};

} // namespace orvane
