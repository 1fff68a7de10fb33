#pragma once
// A coloured rectangle, optionally textured with a sprite: stretched, sliced (9-patch: the sprite's borders keep
// their size and the middle stretches) or filled (a part of it shown, by fill amount, horizontally, vertically
// or as a pie from 0 to 360 degrees). Without a sprite it is a plain colour.

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <> struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, std::string_view> values[] = {
        {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, std::string_view> values[] = {
        {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}};
};

class Image final : public Graphic {
public:
    static void Describe(Fields<Image>& f);
    AssetRef<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    bool m_preserveAspect = false;            // Simple and Filled: fit the sprite's shape inside the rect
    float m_pixelsPerUnitMultiplier = 1.f;    // Sliced: sprite pixels per canvas unit in the borders
    FillMethod m_fillMethod = FillMethod::Horizontal;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;              // Radial360
    float m_fillAmount = 1.f;                 // 0..1

    void SetSprite(AssetRef<Sprite> sprite) { m_sprite = std::move(sprite); }
    void SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }
    float FillAmount() const { return m_fillAmount; }

protected:
    bool InputsChanged(const BuildContext& context) const override;
    void Rebuild(const BuildContext& context, UIMesh& mesh) override;
    const Image2D* Texture(const BuildContext& context) const override;
    bool UsesAtlas() const override { return !m_sprite || m_inAtlas; }

private:
    void BuildSimple(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const;
    void BuildSliced(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const;
    void BuildFilled(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const;
    UIRect AspectRect(const UIRect& rect) const;

    struct Inputs {
        const Sprite* sprite = nullptr;
        ImageType type = ImageType::Simple;
        bool preserveAspect = false;
        float pixelsPerUnit = 0;
        FillMethod method = FillMethod::Horizontal;
        int origin = 0;
        bool clockwise = false;
        float amount = -1;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    Inputs CurrentInputs() const;
    Inputs m_built;
    bool m_inAtlas = false;   // the sprite's pixels were found in the UI atlas at the last build
};

}  // namespace engine
