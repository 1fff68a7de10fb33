#pragma once
// A simple burst of particles (hit sparks, dust puffs, coins popping): Play() throws m_count particles out of the
// object's position within a cone around its up direction; they fall with gravity, shrink and fade over their
// lifetime. Simulated on game time, in world space; drawn as soft camera-facing discs, unlit.
//
// One burst object can also serve as the emitter of many bursts at other places (Emit): the particles of all of
// them share one list whose room (m_maxParticles) is taken when the object is enabled, so bursts thrown during
// play allocate nothing; a burst that finds the list full throws only what fits.
//
// Its randomness is its own stream, seeded from the shared one when the object is enabled: a burst never shifts
// what the game draws next (loot throws, drops), so tuning an effect leaves a seeded run's play alone.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class ParticleBurst final : public Component {
public:
    static void Describe(Fields<ParticleBurst>& f);
    int m_count = 16;                  // particles per burst, 0..1000
    float m_lifetime = 0.8f;           // seconds, > 0
    float m_speedMin = 2.f;            // metres per second
    float m_speedMax = 4.f;
    float m_spreadAngle = 45.f;        // degrees from the object's up; 180 throws in every direction
    float m_gravity = 1.f;             // multiples of 9.81 m/s² downwards
    float m_startSize = 0.25f;         // metres across
    float m_endSize = 0.05f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White().WithAlpha(0.f);
    bool m_playOnEnable = true;
    bool m_destroyWhenDone = false;    // destroys the object once a burst has died out
    int m_maxParticles = 1000;         // alive at once over every burst, 1..100000

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;   // seconds
    };

    void Play();
    // A burst from `position`, its cone around `up` (a unit vector) instead of the object's own.
    void Emit(const Vector3& position, const Vector3& up);
    void Stop() { m_particles.clear(); }   // every particle gone at once
    bool IsPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    float LifeFraction(const Particle& p) const { return Clamp01(p.age / std::max(m_lifetime, 1e-4f)); }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    size_t Room() const;   // m_maxParticles within its bounds

    std::vector<Particle> m_particles;
    Random m_random;
    bool m_played = false;
};

}  // namespace engine
