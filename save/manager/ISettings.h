#pragma once
// The player's switches as the skin system and the sound read them.

namespace game {

class ISettings {
public:
    virtual ~ISettings() = default;
    virtual bool IsSfxOn() const = 0;
    virtual bool IsMusicOn() const = 0;
    virtual bool IsVibrationOn() const = 0;
};

}  // namespace game
