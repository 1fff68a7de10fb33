/*
 * Simulates short-lived particles on the CPU. Play emits from the object's own position and up
 * axis through Emit, which adds particles to the list; Update then moves and ages them, drops the
 * expired ones and can destroy the object once the list is empty. Enabling reserves and seeds
 * before it plays, and disabling discards the live particles.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f("m_count", &ParticleBurst::m_count)("m_lifetime", &ParticleBurst::m_lifetime)(
        "m_speedMin", &ParticleBurst::m_speedMin)("m_speedMax", &ParticleBurst::m_speedMax)(
        "m_spreadAngle", &ParticleBurst::m_spreadAngle)("m_gravity", &ParticleBurst::m_gravity)(
        "m_startSize", &ParticleBurst::m_startSize)("m_endSize", &ParticleBurst::m_endSize)(
        "m_startColor", &ParticleBurst::m_startColor)("m_endColor", &ParticleBurst::m_endColor)(
        "m_playOnEnable", &ParticleBurst::m_playOnEnable)("m_destroyWhenDone", &ParticleBurst::m_destroyWhenDone)(
        "m_maxParticles", &ParticleBurst::m_maxParticles);
}

// The clamp comes before the cast, because a negative limit turned into size_t would become a huge
// number.
size_t ParticleBurst::Room() const { return static_cast<size_t>(std::clamp(m_maxParticles, 1, 100000)); }

void ParticleBurst::Play() {
    const Transform& t = GetTransform();
    Emit(t.Position(), t.Up());
}

void ParticleBurst::Emit(const Vector3& position, const Vector3& up) {
    Random& random = m_random;
    // Directions are drawn around the +Y axis and then turned onto the requested up, so the
    // sampling below needs no other axis.
    const Quaternion toUp = FromToRotation(Vectors::Up, up);
    // A spread of 0 gives cosine 1, all particles straight along up; 90 gives a half sphere and
    // 180 the full one.
    const float cosSpread = std::cos(Clamp(m_spreadAngle, 0.f, 180.f) * kDeg2Rad);
    // The limit may have been lowered below the number of live particles, and the unsigned
    // subtraction would then wrap around.
    const size_t free = Room() > m_particles.size() ? Room() - m_particles.size() : 0;
    // A burst that does not fit is cut short: 50 asked for with room for 20 emits 20, and live
    // particles stay.
    const int count = std::min(std::clamp(m_count, 0, 1000), static_cast<int>(free));
    if (m_particles.capacity() < Room()) m_particles.reserve(Room());
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap: cos of the polar angle is uniform between cos(spread) and 1.
        const float cosTheta = random.Range(cosSpread, 1.f);
        // Rounding can push the squared cosine just past 1, and the square root of a negative
        // number would be NaN.
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = random.Range(0.f, 2.f * kPi);
        const Vector3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        m_particles.push_back({position, toUp * direction * random.Range(m_speedMin, m_speedMax), 0.f});
    }
    m_played = true;
}

void ParticleBurst::OnEnable() {
    m_particles.reserve(Room());
    m_random.Seed(Random::Shared().NextUInt());
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
    // Comes after the seeding, so the first burst already draws from this component's own
    // sequence.
    if (m_playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    m_particles.clear();
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

void ParticleBurst::Update() {
    const float dt = Time::Current().DeltaTime();
    const Vector3 gravity(0.f, -9.81f * m_gravity, 0.f);
    for (Particle& p : m_particles) {
        // Velocity is updated before position, so a particle moves by its new speed within the
        // same step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(m_particles, [&](const Particle& p) { return p.age >= m_lifetime; });
    // The list is also empty before the first burst, so the played flag keeps a waiting object
    // from being destroyed.
    if (m_played && m_particles.empty() && m_destroyWhenDone) GetWorld().Destroy(GetGameObject());
}

}  // namespace engine
