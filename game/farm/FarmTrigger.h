#pragma once
// A farm field: a trigger volume over crop tiles that pass through the field's stages in order (seeded, watered,
// ripe...). A character inside with a tool of the current stage works the tiles in its reach (CharacterStatus).
// Once enough tiles have reached the next stage and the character holds that stage's tool, the field moves on;
// without the tool the player is shown the tool bar for it. When the last stage is harvested empty, the field
// starts over and the character's hand is emptied.
//
// Content: a field without tiles or stages, or a stage tool without tuning parameters, is a load error naming
// the field.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/farm/FarmState.h"
#include "game/shared/IFarmField.h"

#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class CharacterStatus;
class FarmTile;

class FarmTrigger final : public engine::Component, public IFarmField {
public:
    static void Describe(engine::Fields<FarmTrigger>& f);
    std::vector<engine::Ref<FarmTile>> m_tiles;
    std::vector<FarmState> m_states;   // in order; at least one
    int m_stateIdx = 0;

    void Link(engine::DecodeContext& context);

    int StateCount() const { return static_cast<int>(m_states.size()); }
    bool HasCharacterCorrectTool(const CharacterStatus& character, int stage) const;
    // Existing tiles in `stage` over the length of m_tiles.
    float CountTilesInStatePercentage(int stage) const;
    CharacterStatus* Character() const { return m_charStatus.Get(); }

    // --- IFarmField
    int StateIdx() const override { return m_stateIdx; }
    bool IsCorrectTool(FarmToolType tool, int stage) const override;
    int TileCountInState(int stage) const override;
    int TileCount() const override { return static_cast<int>(m_tiles.size()); }
    bool TryGetTilePosition(int index, engine::Vector3& position) const override;
    bool AdvanceTile(int index, const engine::Vector3& attackerPos, const FarmParam& param) override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ShowToolBar(int stage) const;

    engine::Ref<CharacterStatus> m_charStatus;
};

}  // namespace game
