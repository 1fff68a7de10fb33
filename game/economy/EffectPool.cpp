/*
 * Plays particle bursts through one lasting emitter per effect template, keyed by the template's
 * address. PlayAt goes through the registered pool to Play, which looks the template up with Find
 * and has AddEmitter make what is missing. Awake does the same for the listed effects, so that
 * their first burst creates nothing. AddEmitter does not look for duplicates itself, so its
 * callers run Find first.
 */
#include "game/economy/EffectPool.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/World.h"
#include "game/shared/RegisteredInstance.h"

namespace game {

void EffectPool::Describe(engine::Fields<EffectPool>& f) { f("m_effects", &EffectPool::m_effects); }

EffectPool* EffectPool::Instance() { return RegisteredInstance<EffectPool>::Get(); }

void EffectPool::PlayAt(const engine::AssetRef<engine::Template>& effect, const engine::Vector3& position,
                        const engine::Vector3& up) {
    EffectPool* pool = Instance();
    if (effect && pool) pool->Play(*effect, position, up);
}

void EffectPool::Awake() {
    RegisteredInstance<EffectPool>::Register(*this);
    m_emitters.reserve(m_effects.size());
    for (const engine::AssetRef<engine::Template>& effect : m_effects) {
        // Empty slots are skipped, and a template listed twice still gets a single emitter.
        if (effect && !Find(*effect)) AddEmitter(*effect);
    }
}

void EffectPool::OnDestroy() { RegisteredInstance<EffectPool>::Unregister(*this); }

bool EffectPool::Play(const engine::Template& effect, const engine::Vector3& position, const engine::Vector3& up) {
    const Emitter* known = Find(effect);
    // The test is on the entry, not on its burst: a template that failed before is known with an
    // empty burst, so it ends in false below instead of being instantiated on every play.
    engine::ParticleBurst* burst = known ? known->burst.Get() : AddEmitter(effect);
    if (!burst) return false;
    burst->Emit(position, up);
    return true;
}

engine::ParticleBurst* EffectPool::EmitterOf(const engine::Template& effect) const {
    const Emitter* known = Find(effect);
    return known ? known->burst.Get() : nullptr;
}

// The result points into m_emitters, so it must not be used after AddEmitter has pushed another
// entry.
const EffectPool::Emitter* EffectPool::Find(const engine::Template& effect) const {
    for (const Emitter& emitter : m_emitters) {
        if (emitter.effect == &effect) return &emitter;
    }
    return nullptr;
}

engine::ParticleBurst* EffectPool::AddEmitter(const engine::Template& effect) {
    engine::GameObject& object = engine::Instantiate(effect, &GetTransform());
    engine::ParticleBurst* burst = object.GetComponent<engine::ParticleBurst>();
    if (!burst) {
        // Remembered without an emitter, so a broken effect is reported once and never made again.
        engine::Log::Error("Effect '{0}' has no ParticleBurst on its root.", object.Name());
        GetWorld().Destroy(object);
        m_emitters.push_back({&effect, {}});
        return nullptr;
    }
    // The emitter throws only when asked, and stays for the next burst.
    burst->m_playOnEnable = false;
    burst->m_destroyWhenDone = false;
    burst->Stop();
    m_emitters.push_back({&effect, burst});
    return burst;
}

}  // namespace game
