#pragma once
// What the save manager asks of the running game (the game manager answers): whether saving is allowed yet, the
// player's loot holder of the live level and the live level's object.

namespace engine {
class GameObject;
}

namespace game {

class ILootHolder;

class ISaveDataEnvironment {
public:
    virtual ~ISaveDataEnvironment() = default;
    virtual bool IsGameInitialized() const = 0;
    virtual ILootHolder* PlayerLootHolder() const = 0;              // null without a level or a player
    virtual engine::GameObject* CurrentLevelObject() const = 0;     // null between levels
};

}  // namespace game
