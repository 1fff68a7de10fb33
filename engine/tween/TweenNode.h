#pragma once
// Inside the tween system: a tween is a tree of nodes. A property node drives one value of one target; a
// sequence node places children on its time line; callback nodes are points on it. Every node maps a time since
// it started (delay and loops included) to what it shows; parents drive children, the system drives roots.
// Only TweenSystem.cpp and Tweens.cpp use these.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class SequenceNode;

class TweenNode {
public:
    virtual ~TweenNode() = default;

    uint64_t id = 0;
    float duration = 0.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    int loops = 1;   // -1: forever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete, onKill;
    Ref<Object> link;
    bool hasLink = false;
    SequenceNode* parent = nullptr;

    // Run-time state.
    int loop = 0;                 // loop shown last
    bool begun = false;           // started values captured
    bool completed = false;       // onComplete has run
    bool targetLost = false;      // a property's target died
    bool started = false;         // driven at least once (a started tween cannot join a sequence)

    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : delay + static_cast<double>(duration) * loops;
    }
    // Shows the node at `time` seconds since it started; runs onComplete the first time it reaches its end.
    void GoTo(double time);
    // Back to before its first loop, keeping the start values it captured (its sequence plays again).
    void Reset() {
        loop = 0;
        completed = false;
        ResetChildren();
    }
    virtual bool Drives(const Object& target) const { return hasLink && link.Get() == &target; }
    virtual bool IsSequence() const { return false; }
    virtual bool IsCallback() const { return false; }
    virtual void SetRelative() {}
    virtual void SetFrom() {}

protected:
    virtual void Apply(double local) = 0;   // local time inside one loop, already mirrored for yoyo
    virtual void ResetChildren() {}
    float Eased(double local) const {
        const float progress = duration > 0.f ? static_cast<float>(local / duration) : 1.f;
        return curve ? curve->Evaluate(Clamp01(progress)) : Evaluate(ease, progress);
    }

private:
    void ApplyLoop(int index, double local);
};

inline float Interpolate(float a, float b, float t) { return LerpUnclamped(a, b, t); }
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color Interpolate(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, t); }
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, t); }
inline float Offset(float a, float b) { return a + b; }
inline Vector2 Offset(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Offset(const Vector3& a, const Vector3& b) { return a + b; }
inline Color Offset(const Color& a, const Color& b) { return a + b; }
inline Quaternion Offset(const Quaternion& a, const Quaternion& b) { return a * b; }

template <class T> class PropertyNode final : public TweenNode {
public:
    using Getter = std::function<T(Object&)>;
    using Setter = std::function<void(Object&, const T&)>;
    PropertyNode(Object& target, Getter get, Setter set, T to)
        : m_target(&target), m_get(std::move(get)), m_set(std::move(set)), m_to(to) {}

    void SetRelative() override { m_relative = true; }
    void SetFrom() override { m_isFrom = true; }
    bool Drives(const Object& target) const override {
        return TweenNode::Drives(target) || m_target.Get() == &target;
    }

protected:
    void Apply(double local) override {
        Object* target = m_target.Get();
        if (!target) {
            targetLost = true;
            return;
        }
        if (!begun) {
            begun = true;
            const T current = m_get(*target);
            const T given = m_relative ? Offset(current, m_to) : m_to;
            m_from = m_isFrom ? given : current;
            m_end = m_isFrom ? current : given;
        }
        m_set(*target, Interpolate(m_from, m_end, Eased(local)));
    }

private:
    Ref<Object> m_target;
    Getter m_get;
    Setter m_set;
    T m_to;
    T m_from {}, m_end {};
    bool m_relative = false, m_isFrom = false;
};

class CallbackNode final : public TweenNode {
public:
    explicit CallbackNode(std::function<void()> call) : m_call(std::move(call)) {}
    bool IsCallback() const override { return true; }

protected:
    void Apply(double) override {
        if (m_call) m_call();
    }

private:
    std::function<void()> m_call;
};

// An empty node with a length: the whole of a delayed call, or a pause.
class IntervalNode final : public TweenNode {
protected:
    void Apply(double) override {}
};

class SequenceNode final : public TweenNode {
public:
    struct Item {
        double start;
        std::unique_ptr<TweenNode> node;
        bool fired = false;   // callbacks
    };
    bool IsSequence() const override { return true; }
    bool Drives(const Object& target) const override;
    // `at` < 0 appends after everything; join starts where the last appended or inserted item started.
    void Add(double at, std::unique_ptr<TweenNode> node, bool join);
    void AppendInterval(double seconds) { m_intervalEnd = EndTime() + seconds; Recompute(); }
    void PrependInterval(double seconds);
    // Again after a part's length changed (its delay or loops were set after it was added).
    void Recompute();
    double EndTime() const { return static_cast<double>(duration); }
    const std::vector<Item>& Items() const { return m_items; }

protected:
    void Apply(double local) override;
    void ResetChildren() override;

private:
    std::vector<Item> m_items;
    double m_local = -1.0;       // time shown last, -1 before the first
    double m_lastStart = 0.0;
    double m_intervalEnd = 0.0;  // end set by intervals
};

}  // namespace engine
