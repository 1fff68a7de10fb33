#pragma once
// Runs every tween: each LateFrame advances the running tweens by the frame's scaled or unscaled delta (add it
// before UISystem, so tweened UI values show the same frame). Tweens are made with the functions of Tweens.h.

#include "engine/app/EngineSystem.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    static TweenSystem* Find();   // the current engine's, or null

    void LateFrame() override;
    // LateFrame's step, for tools that drive time themselves.
    void Advance(float scaledDelta, float unscaledDelta);

    size_t ActiveCount() const;   // tweens running (sequences count once)
    // Kills every tween driving or linked to the object; returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);

    // For the handles and Tweens.h.
    Tween Add(std::unique_ptr<TweenNode> node);
    Sequence NewSequence();
    TweenNode* Lookup(uint64_t id) const;
    void Kill(uint64_t id, bool complete);
    void SetPaused(uint64_t id, bool paused);
    void SetTime(uint64_t id, TweenTime time);
    bool IsPaused(uint64_t id) const;
    double Elapsed(uint64_t id) const;
    // Moves a root made this frame into a sequence; false (logged) when it cannot be.
    bool Adopt(uint64_t sequence, uint64_t child, double at, bool join);

private:
    struct Root {
        std::unique_ptr<TweenNode> node;
        double elapsed = 0;
        uint64_t createdTick = 0;
        TweenTime time = TweenTime::Scaled;
        bool paused = false;
        bool killed = false;
        bool completeWhenKilled = false;
        bool running = false;   // inside its own step (a callback may kill it)
    };
    Root* FindRoot(uint64_t id);
    const Root* FindRoot(uint64_t id) const;
    void Step(Root& root, double delta);
    void Finish(Root& root);
    void Flush();   // finishes killed tweens and takes in the ones made meanwhile
    void Register(TweenNode& node);
    void Unregister(TweenNode& node);

    std::vector<Root> m_roots;
    std::vector<Root> m_pending;   // made while the roots are being stepped
    std::unordered_map<uint64_t, TweenNode*> m_nodes;   // every node, nested ones too
    uint64_t m_tick = 0;           // Advance calls so far
    bool m_advancing = false;
};

}  // namespace engine
