#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share mesh and material are drawn
// together in one instanced call. A caster puts a soft blob shadow on the receivers below it (characters cast,
// the ground receives).

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class MeshRenderer final : public Component {
public:
    static void Describe(Fields<MeshRenderer>& f);
    AssetRef<Mesh> m_mesh;
    AssetRef<Material> m_material;
    bool m_castShadows = false;     // a blob shadow under this object
    bool m_receiveShadows = true;   // blob shadows of casters above show on this surface
    // Drawn after the rest of the opaque world: the sea, the shore and the far hills lie under or behind the
    // level's own ground, and drawn last they are shaded only where it leaves them open.
    bool m_backdrop = false;

    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = AssetRef<Mesh>("", std::move(mesh)); }
    void SetMaterial(std::shared_ptr<const Material> material);
    const Mesh* GetMesh() const { return m_mesh.Get(); }
    const Material* GetMaterial() const { return m_material.Get(); }
    // This renderer's own copy of its material, made on first call, for changes only it should show (a fade).
    // It is drawn in a batch of its own.
    Material& MaterialInstance();
    // Drops that copy: the renderer draws with the shared material again, batched with its kind.
    void ReleaseMaterialInstance();
    bool HasMaterialInstance() const { return m_instance != nullptr; }

    // The mesh's bounds moved by the transform (an axis-aligned box around the moved box).
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> m_instance;
    AssetRef<Material> m_shared;   // the material the copy was made from
};

}  // namespace engine
