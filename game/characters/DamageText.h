#pragma once
// A pooled floating damage number: "-{amount}" for damage, "+{amount}" for healing, the amount abbreviated as
// every amount the player sees ("-1.2K"). It leaves (back to its pool) after its lifetime of unscaled time.

#include "core/ObjectHandle.h"
#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/IDamageText.h"

#include <string>

namespace engine {
class TextRenderer;
}

namespace game {

class DamageText final : public engine::Component, public IDamageText {
public:
    static void Describe(engine::Fields<DamageText>& f);
    engine::Ref<engine::TextRenderer> m_text;   // on this object when not set
    float m_rndSpawnPosRange = 0.5f;            // metres of random sideways (world X) offset either way
    float m_lifetime = 1;                       // seconds of unscaled time

    // Nothing for an amount of 0 (the handle goes back at once).
    void Show(ObjectHandle handle, int damage) override;
    static std::string TextFor(int damage);

    void Awake() override;
    void Update() override;

private:
    Timer m_timer;
    ObjectHandle m_handle;
};

}  // namespace game
