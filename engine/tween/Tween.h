#pragma once
// Handles to running tweens. A handle is a plain id: it may be copied and kept, and does nothing once its
// tween has completed or been killed (IsActive() tells). Settings are chained right after creation:
//
//   Tweens::LocalMove(t, {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).SetUpdate(TweenTime::Unscaled).OnComplete(done);
//
// A tween starts in the frame it was made (its start values are read and shown then) and first advances in the
// next frame. Its targets are held weakly: a tween whose target dies is killed (its OnKill runs, its OnComplete
// does not); inside a sequence, a part whose target died is skipped and the rest plays on. SetLink ties a tween
// (a sequence too) to an object whose death kills it.

#include "engine/content/EnumNames.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;
class TweenNode;
class TweenSystem;

enum class LoopType { Restart, Yoyo };
enum class TweenTime { Scaled, Unscaled };   // unscaled time runs on while the game is paused (time scale 0)

template <> struct EnumNames<LoopType> {
    static constexpr std::pair<LoopType, std::string_view> values[] = {{LoopType::Restart, "Restart"},
                                                                       {LoopType::Yoyo, "Yoyo"}};
};
template <> struct EnumNames<TweenTime> {
    static constexpr std::pair<TweenTime, std::string_view> values[] = {{TweenTime::Scaled, "Scaled"},
                                                                        {TweenTime::Unscaled, "Unscaled"}};
};

class Tween {
public:
    Tween() = default;

    uint64_t Id() const { return m_id; }
    bool IsActive() const;    // neither completed nor killed
    bool IsPlaying() const;   // active and not paused

    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);   // eased progress = curve(progress), progress 0..1
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);   // -1 loops forever (not inside sequences)
    Tween& SetUpdate(TweenTime time);   // of the whole tween; parts of a sequence follow the sequence
    Tween& SetRelative();   // the end value is added to the start value
    Tween& From();          // plays from the given value to the current one
    Tween& SetLink(const Object& object);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);   // also after completing

    // Stops the tween; with complete, it first jumps to its end (values, callbacks and OnComplete).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    float Duration() const;   // one loop, delay excluded; 0 for an inactive handle
    float Elapsed() const;    // time advanced since it started, delay included

protected:
    friend class TweenSystem;
    explicit Tween(uint64_t id) : m_id(id) {}
    TweenNode* Node() const;
    uint64_t m_id = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    // Each takes a tween made this frame (not started yet) into the sequence; its own update mode no longer
    // matters. Times are seconds from the sequence's start.
    Sequence& Append(const Tween& tween);            // after everything so far
    Sequence& Join(const Tween& tween);              // at the start of the last appended or joined item
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);        // shifts everything later
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenSystem;
    explicit Sequence(uint64_t id) : Tween(id) {}
    void Add(double time, const Tween& tween, bool join);   // time < 0: append
};

}  // namespace engine
