#pragma once
// What a minion's input source tells the shared character components about the loot miner that owns the
// minion: the extra loot value of the miner's current level, and whether the miner is full (the minion then
// sits down). Which resources it harvests comes from the same input as an IMinionLootSource.

namespace game {

class IMinionInput {
public:
    virtual ~IMinionInput() = default;
    virtual int MinionLootValueAdd() const = 0;
    virtual bool IsLootMinerFull() const = 0;
};

}  // namespace game
