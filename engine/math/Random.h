#pragma once
// Seedable random numbers: xoshiro128** seeded through splitmix32. Integer arithmetic and exact float steps
// only, so a seed gives the same sequence on every platform and build.

#include "engine/math/Math.h"

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    using State = std::array<uint32_t, 4>;

    explicit Random(uint32_t seed = 0) { Seed(seed); }

    // The process-wide source for game code; the engine seeds it from --seed at start-up. Not thread-safe.
    static Random& Shared();

    void Seed(uint32_t seed);
    // The generator's whole state, for saving and restoring a sequence exactly. An all-zero state (which
    // would only ever produce zeros) is replaced by the state of seed 0.
    const State& GetState() const { return m_state; }
    void SetState(const State& state);

    uint32_t NextUInt() {
        uint32_t result = Rotl(m_state[1] * 5u, 7) * 9u;
        uint32_t t = m_state[1] << 9;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 11);
        return result;
    }

    // Uniform in [min, maxExclusive), without modulo bias; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform in [min, maxInclusive] (either order works).
    float Range(float min, float maxInclusive) { return LerpUnclamped(min, maxInclusive, Value()); }
    // Uniform in [0, 1], both ends included.
    float Value() { return static_cast<float>(NextUInt() >> 8) * (1.f / 16777215.f); }

    Vector3 InsideUnitSphere();   // uniform in the ball's volume
    Vector2 InsideUnitCircle();   // uniform in the disc's area
    Vector3 OnUnitSphere();       // uniform on the sphere's surface, length 1

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    State m_state {};
};

}  // namespace engine
