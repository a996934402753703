/*
 * Keeps one geometry and two materials in step with the texture a provider currently gives.
 * Following a provider builds them at once; the preprocess step before a frame then rebuilds them
 * only if the texture has changed or the subclass calls its geometry stale.
 */
#include "ProvidedTextureNode.h"

namespace orvane {

ProvidedTextureNode::ProvidedTextureNode()
    : geometry_(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0, 0, QSGGeometry::UnsignedShortType)
{
    geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(&geometry_);
    setMaterial(&material_);
    setOpaqueMaterial(&opaqueMaterial_);
    // Without this flag the renderer does not call preprocess().
    setFlag(UsePreprocess);
    for (QSGOpaqueTextureMaterial* material :
         {static_cast<QSGOpaqueTextureMaterial*>(&material_), &opaqueMaterial_}) {
        material->setFiltering(QSGTexture::Linear);
        material->setMipmapFiltering(QSGTexture::None);
    }
}

void ProvidedTextureNode::follow(QSGTextureProvider* provider)
{
    provider_ = provider;
    rebuild(provider ? provider->texture() : nullptr);
}

void ProvidedTextureNode::preprocess()
{
    QSGTexture* texture = provider_ ? provider_->texture() : nullptr;
    if (texture != material_.texture() || stale())
        rebuild(texture);
}

void ProvidedTextureNode::rebuild(QSGTexture* texture)
{
    material_.setTexture(texture);
    opaqueMaterial_.setTexture(texture);
    markDirty(DirtyMaterial);
    fill(geometry_, texture);
    markDirty(DirtyGeometry);
}

} // namespace orvane
