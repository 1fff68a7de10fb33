/*
 * Runs a field's stage cycle over its tiles. Work comes in through AdvanceTile and changes a
 * tile's own stage; Update then counts the tiles afresh and decides whether the field follows. The
 * trigger callbacks keep the character in m_charStatus, which Update needs to move forward but not
 * to start over. Awake has to run before any work, because it gives the tiles their link to the
 * field.
 */
#include "game/farm/FarmTrigger.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/ICharacterHud.h"
#include "game/farm/FarmTile.h"
#include "game/farm/FarmToolCheck.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Null for a collider whose object carries no CharacterStatus; both trigger callbacks then ignore
// it.
CharacterStatus* FieldCharacterOf(engine::Collider& other) {
    return other.GetGameObject().GetComponent<CharacterStatus>();
}

}  // namespace

void FarmTrigger::Describe(engine::Fields<FarmTrigger>& f) {
    f("m_tiles", &FarmTrigger::m_tiles)("m_states", &FarmTrigger::m_states)("m_stateIdx", &FarmTrigger::m_stateIdx);
}

void FarmTrigger::Link(engine::DecodeContext& context) {
    if (m_tiles.empty()) {
        engine::DecodeContext::Scope scope(context, "m_tiles");
        context.Fail("a farm field needs at least one tile");
    }
    if (m_states.empty()) {
        engine::DecodeContext::Scope scope(context, "m_states");
        context.Fail("a farm field needs at least one stage");
    }
    engine::DecodeContext::Scope states(context, "m_states");
    for (size_t s = 0; s < m_states.size(); ++s) {
        engine::DecodeContext::Scope state(context, s);
        if (m_states[s].toolTypes.empty()) context.Fail("a stage with at least one tool in toolTypes");
        engine::DecodeContext::Scope tools(context, "toolTypes");
        RequireFarmToolParams(m_states[s].toolTypes, context);
    }
}

void FarmTrigger::Awake() {
    // Play starts at the first stage whatever index the content holds, in step with the tiles
    // created at stage 0 below.
    m_stateIdx = 0;
    for (const engine::Ref<FarmTile>& ref : m_tiles) {
        if (FarmTile* tile = ref.Get()) tile->Create(0, *this);
    }
}

bool FarmTrigger::IsCorrectTool(FarmToolType tool, int stage) const {
    // The stage may be one past the field's current one, so the range is checked before m_states
    // is indexed.
    if (stage < 0 || stage >= StateCount()) return false;
    const std::vector<FarmToolType>& tools = m_states[stage].toolTypes;
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

bool FarmTrigger::HasCharacterCorrectTool(const CharacterStatus& character, int stage) const {
    return IsCorrectTool(character.GetFarmToolType(), stage);
}

int FarmTrigger::TileCountInState(int stage) const {
    return static_cast<int>(std::count_if(m_tiles.begin(), m_tiles.end(), [stage](const engine::Ref<FarmTile>& ref) {
        // A reference that no longer resolves counts for no stage.
        const FarmTile* tile = ref.Get();
        return tile && tile->StateIdx() == stage;
    }));
}

float FarmTrigger::CountTilesInStatePercentage(int stage) const {
    if (m_tiles.empty()) return 0.f;
    // Divides by the list's length, so missing tiles still weigh on the share: 6 tiles in the
    // stage out of 10 listed, 2 of them gone, give 0.6 and not 0.75.
    return static_cast<float>(TileCountInState(stage)) / static_cast<float>(m_tiles.size());
}

bool FarmTrigger::TryGetTilePosition(int index, engine::Vector3& position) const {
    // A bad index and a missing tile end alike: false, with the caller's position left untouched.
    const FarmTile* tile = index >= 0 && index < TileCount() ? m_tiles[index].Get() : nullptr;
    if (!tile) return false;
    position = tile->Position();
    return true;
}

bool FarmTrigger::AdvanceTile(int index, const engine::Vector3& attackerPos, const FarmParam& param) {
    FarmTile* tile = index >= 0 && index < TileCount() ? m_tiles[index].Get() : nullptr;
    return tile && tile->AdvanceState(attackerPos, param);
}

// ---------------------------------------------------------------------------------------------- entering

void FarmTrigger::ShowToolBar(int stage) const {
    ICharacterHud* hud = ICharacterHud::Instance();
    if (hud && stage >= 0 && stage < StateCount()) hud->ShowToolSelection(m_states[stage].toolTypes);
}

void FarmTrigger::OnTriggerEnter(engine::Collider& other) {
    CharacterStatus* character = FieldCharacterOf(other);
    if (!character) return;
    character->StartFarming(*this);
    m_charStatus = character;
    if (character->Type() != CharacterType::Player) return;
    // With no tile left in the current stage its tools have nothing to work on, so the player is
    // offered those of the next stage. In the last stage there is no next one, and the current
    // tools are shown.
    const bool next = TileCountInState(m_stateIdx) == 0 && m_stateIdx + 1 < StateCount();
    ShowToolBar(next ? m_stateIdx + 1 : m_stateIdx);
}

void FarmTrigger::OnTriggerExit(engine::Collider& other) {
    CharacterStatus* character = FieldCharacterOf(other);
    if (!character) return;
    character->EndFarming();
    if (character->Type() == CharacterType::Player) {
        if (ICharacterHud* hud = ICharacterHud::Instance()) hud->CloseToolSelection();
    }
    m_charStatus.Reset();
}

// ---------------------------------------------------------------------------------------------- progress

void FarmTrigger::Update() {
    CharacterStatus* character = m_charStatus.Get();
    const int next = m_stateIdx + 1;
    // The range test comes first because the last stage has no successor to count. With the
    // default share of 0.75 and 10 tiles, 7 tiles (0.7) are too few and 8 (0.8) are enough.
    if (next < StateCount() && CountTilesInStatePercentage(next) >= m_states[m_stateIdx].minTileCountPercentToFinish &&
        character) {
        if (HasCharacterCorrectTool(*character, next)) {
            // Tiles still in the old stage stay there, as AdvanceState refuses them once the
            // field's index has moved.
            m_stateIdx = next;
        } else if (ICharacterHud* hud = ICharacterHud::Instance(); hud && !hud->HasToolSelection()) {
            // Reached again on later frames while the wrong tool is held; the HasToolSelection
            // test keeps an open bar from being shown anew.
            ShowToolBar(next);
        }
        return;
    }
    // Harvested tiles return to stage 0, so an empty last stage means the crop is in. This needs
    // no character inside; one who is present merely loses the tool.
    if (next >= StateCount() && TileCountInState(m_stateIdx) == 0) {
        m_stateIdx = 0;
        if (character) character->SetFarmToolType(FarmToolType::None);
    }
}

}  // namespace game
