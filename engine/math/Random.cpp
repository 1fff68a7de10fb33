#include "engine/math/Random.h"

namespace engine {

namespace {
uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}
}  // namespace

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(uint32_t seed) {
    // splitmix32 spreads nearby seeds apart and never yields four zero words in a row.
    for (uint32_t& word : m_state) word = SplitMix32(seed);
}

void Random::SetState(const State& state) {
    if (state == State {}) {
        Seed(0);
        return;
    }
    m_state = state;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: maps 32 random bits onto the span with no bias.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

// Rejection from the enclosing cube or square: plain multiplies and adds, so the points are bit-identical
// everywhere (about two draws on average).
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (SqrMagnitude(p) <= 1.f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        float sqr = SqrMagnitude(p);
        if (sqr <= 1.f && sqr > 1e-6f) return p / std::sqrt(sqr);
    }
}

}  // namespace engine
