#pragma once
// A simple burst of particles (hit sparks, dust puffs, coins popping): Play() throws m_count particles out of the
// object's position within a cone around its up direction; they fall with gravity, shrink and fade over their
// lifetime. Simulated on game time; drawn as soft camera-facing discs, unlit.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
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

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;   // seconds
    };

    void Play();
    bool IsPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    float LifeFraction(const Particle& p) const { return Clamp01(p.age / std::max(m_lifetime, 1e-4f)); }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<Particle> m_particles;
    bool m_played = false;
};

}  // namespace engine
