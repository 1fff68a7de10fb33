#pragma once
// Base of everything the canvas draws (Image, Text). A graphic keeps its mesh between frames and rebuilds it
// when its inputs change; colour, the tint a Selectable sets and canvas-group alpha are applied while drawing.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIMesh.h"

namespace engine {

struct Image2D;
class UIAtlas;
class RectTransform;
class UISystem;

class Graphic : public Component {
public:
    Color m_color = Color::White();
    bool m_raycastTarget = true;   // takes the pointer (and blocks what is under it)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& GetRectTransform() const;
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    // A multiplier set by selectables (button states), kept apart from the designer's colour.
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }
    // Forces a rebuild on the next pass (inputs a subclass cannot compare cheaply).
    void SetMeshDirty() { m_meshDirty = true; }
    const UIMesh& Mesh() const { return m_mesh; }

    // What a rebuild may use.
    struct BuildContext {
        UISystem& ui;
        UIAtlas& atlas;
        float canvasScale;   // screen pixels per canvas unit
    };

protected:
    template <class T> static void DescribeGraphic(Fields<T>& f) {
        f("m_color", &Graphic::m_color)("m_raycastTarget", &Graphic::m_raycastTarget);
    }
    // True when the mesh built last no longer matches the graphic's inputs (the base compares the rect size).
    virtual bool InputsChanged(const BuildContext& context) const = 0;
    virtual void Rebuild(const BuildContext& context, UIMesh& mesh) = 0;
    virtual const Image2D* Texture(const BuildContext& context) const = 0;
    virtual Color SecondaryColor() const { return Color::Clear(); }
    // Also snap to whole pixels when drawn unrotated (text stays crisp).
    virtual bool SnapsToPixels() const { return false; }
    virtual bool UsesAtlas() const { return true; }

private:
    friend class UISystem;
    // Rebuilds if needed; true if it did.
    bool Refresh(const BuildContext& context, Vector2 rectSize);

    UIMesh m_mesh;
    Color m_tint = Color::White();
    Vector2 m_builtSize {-1.f, -1.f};
    uint32_t m_builtAtlasGeneration = 0;
    bool m_meshDirty = true;
};

}  // namespace engine
