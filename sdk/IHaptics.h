#pragma once
// The haptics facility as the game calls it: one pulse of a kind 0–9 (selection, success, warning, failure,
// light, medium, heavy, rigid and soft impact, none).

namespace sdk {

enum class HapticKind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // Kind 9 (none) and numbers outside 0–9 play nothing.
    virtual void Play(int kind) = 0;
};

}  // namespace sdk
