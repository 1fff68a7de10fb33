#pragma once
// Squash and stretch of an object's look when it is hit or takes something on (a tree or a rock struck by the axe,
// a carried stack that just took a piece): the targets are pressed down towards the effect object's position and
// widened as much, then spring back with a damped wobble and come to rest exactly as they were. Targets keep
// following their own parents meanwhile (a trunk segment that drops while its tree squashes). The component is
// enabled only while it plays, so a resting tree costs nothing per frame.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class SquashEffect final : public engine::Component {
public:
    static void Describe(engine::Fields<SquashEffect>& f);
    float m_squash = 0.15f;     // fraction of the height lost at the deepest, 0..0.9
    float m_duration = 0.4f;    // seconds of game time, > 0
    float m_wobbles = 1.5f;     // spring swings over the duration, >= 0
    std::vector<engine::Ref<engine::GameObject>> m_targets;   // none: every outermost descendant with a mesh

    void Link(engine::DecodeContext& context);

    // Starts again from the deepest squash when it is already playing.
    void Play();
    bool IsPlaying() const { return m_playing; }
    // Height factor a fraction u (0..1) through the effect: 1 − squash at the start, exactly 1 at the end.
    static float HeightFactor(float squash, float wobbles, float u);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Rest {
        engine::Ref<engine::GameObject> target;
        engine::Vector3 localPosition;
        engine::Vector3 localScale;
    };
    void Apply(float height);
    void Restore();

    std::vector<Rest> m_rest;   // one per target, taken when a play starts from rest
    float m_time = 0.f;
    bool m_playing = false;
};

}  // namespace game
