/*
 * Claims the single m_graphic slot of an object's RectTransform while enabled, and caches the mesh
 * built for it. Refresh skips the rebuild while the rect size, the subclass's inputs and the atlas
 * generation stay the same. The dirty flag starts true, so the first Refresh builds.
 */
#include "engine/ui/Graphic.h"

#include "engine/log/Log.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Require(GetGameObject()); }

void Graphic::OnEnable() {
    RectTransform& rect = RectTransform::Require(GetGameObject());
    if (Graphic* other = rect.m_graphic.Get(); other && other != this) {
        Log::Warning("UI object \"{}\" has two graphics; only the last enabled one is drawn", GetGameObject().Name());
    }
    rect.m_graphic = this;
}

void Graphic::OnDisable() {
    // A graphic enabled later may have taken the slot, and disabling this one must not clear it.
    if (RectTransform* rect = RectTransform::Of(GetGameObject()); rect && rect->m_graphic == this) {
        rect->m_graphic = nullptr;
    }
}

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Require(GetGameObject()); }

bool Graphic::Refresh(const BuildContext& context, Vector2 rectSize) {
    const bool atlasMoved = UsesAtlas() && context.atlas.Generation() != m_builtAtlasGeneration;
    if (!m_meshDirty && !atlasMoved && rectSize == m_builtSize && !InputsChanged(context)) return false;
    m_builtSize = rectSize;
    m_meshDirty = false;
    m_mesh.Clear();
    Rebuild(context, m_mesh);
    // After the rebuild: rasterising new glyphs may have grown the atlas.
    m_builtAtlasGeneration = context.atlas.Generation();
    return true;
}

}  // namespace engine
