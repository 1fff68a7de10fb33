#pragma once
// The wave spawner of an arena as the level reads it: its progress (analytics) and whether its last wave is over.

namespace game {

class IEnemySpawner {
public:
    virtual ~IEnemySpawner() = default;
    virtual float Progress() const = 0;   // 0..1
    virtual bool HasEnded() const = 0;
};

}  // namespace game
