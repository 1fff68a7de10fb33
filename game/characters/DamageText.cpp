/*
 * Show places and fills the number and starts a timer; Update runs the timer out, then hands the
 * object back to its pool or destroys it.
 */
#include "game/characters/DamageText.h"

#include "core/ObjectPool.h"
#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/World.h"
#include "game/shared/NumberFormat.h"

#include <cstdlib>

namespace game {

void DamageText::Describe(engine::Fields<DamageText>& f) {
    f("m_text", &DamageText::m_text)("m_rndSpawnPosRange", &DamageText::m_rndSpawnPosRange)
     ("m_lifetime", &DamageText::m_lifetime);
}

void DamageText::Awake() {
    if (!m_text) m_text = GetComponent<engine::TextRenderer>();
}

std::string DamageText::TextFor(int damage) {
    // Widened to double before taking the absolute value, because the lowest int has no positive
    // counterpart.
    const double amount = std::abs(static_cast<double>(damage));
    // Positive means damage: 1200 gives "-1.2K" and -1200 gives "+1.2K".
    return (damage > 0 ? "-" : "+") + FormatIdleGameGold(amount, true);
}

void DamageText::Show(ObjectHandle handle, int damage) {
    m_handle = handle;
    if (damage == 0) {
        m_handle.Free();
        return;
    }
    // The offset is added to the current position, so the object must be placed before Show is
    // called.
    GetTransform().Translate({engine::Random::Shared().Range(-m_rndSpawnPosRange, m_rndSpawnPosRange), 0.f, 0.f});
    if (engine::TextRenderer* text = m_text.Get()) text->m_text = TextFor(damage);
    m_timer.Start(m_lifetime);
}

void DamageText::Update() {
    m_timer.UpdateUnscaled();
    if (!m_timer.Elapsed()) return;
    m_timer.Stop();
    // Outside a pool (placed by hand) the number has nowhere to go back to.
    if (m_handle.pool) {
        m_handle.Free();
    } else {
        GetWorld().Destroy(GetGameObject());
    }
}

}  // namespace game
