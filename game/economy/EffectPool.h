#pragma once
// The game's feedback bursts (wood chips, stone dust, landing puffs, build sparkles): one emitter per effect
// template, a ParticleBurst whose particles of every burst share a list of fixed room, so a hit, a landing or a
// finished state throws its burst without creating an object or taking memory. The emitters of m_effects are made
// when the pool wakes, children of its object; another template gets its emitter on its first play. The pool
// lives in the game scene beside the object pools and is reached through Instance().

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class ParticleBurst;
}

namespace game {

class EffectPool final : public engine::Component {
public:
    static void Describe(engine::Fields<EffectPool>& f);
    std::vector<engine::AssetRef<engine::Template>> m_effects;   // templates with a ParticleBurst, made at once

    static EffectPool* Instance();
    // One burst of the effect at the position, thrown around `up`; nothing without a pool or an effect.
    static void PlayAt(const engine::AssetRef<engine::Template>& effect, const engine::Vector3& position,
                       const engine::Vector3& up = engine::Vectors::Up);

    // False when the template has no ParticleBurst on its root.
    bool Play(const engine::Template& effect, const engine::Vector3& position, const engine::Vector3& up);
    engine::ParticleBurst* EmitterOf(const engine::Template& effect) const;   // null before its first play

    void Awake() override;
    void OnDestroy() override;

private:
    struct Emitter {
        const engine::Template* effect;
        engine::Ref<engine::ParticleBurst> burst;
    };
    const Emitter* Find(const engine::Template& effect) const;
    engine::ParticleBurst* AddEmitter(const engine::Template& effect);

    std::vector<Emitter> m_emitters;
};

}  // namespace game
