/*
 * Binds the tuning records to the keys of their content files, refuses an asset whose tables do
 * not fit together, and answers lookups on the result. Each Describe pairs a key with a member.
 * Link then works on the decoded values and ends at the first broken rule, naming the path of the
 * offending entry. The lookups are linear searches or bounds-checked reads that change nothing,
 * and they report a miss as null or an empty optional.
 */
#include "game/flow/GameManagerData.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/shared/BuffType.h"
#include "game/shared/LootType.h"

#include <string>

namespace game {
namespace {

using engine::DecodeContext;

// Opens a path scope for the field before failing, so the message names it below whatever scopes
// the caller has open. Because it is [[noreturn]], callers go on after a check as if the value
// were good: LinkPetPrefabs reads *id right after testing it.
[[noreturn]] void FailAt(DecodeContext& c, const char* field, const std::string& expected) {
    DecodeContext::Scope s(c, field);
    c.Fail(expected);
}

// The count has to match exactly, so a table that is too long is refused like one that is too
// short. The text in what only explains the number in the message.
template <class V> void RequireCount(DecodeContext& c, const char* field, const std::vector<V>& list, size_t count,
                                     const char* what) {
    if (list.size() != count) {
        FailAt(c, field, "expected " + std::to_string(count) + " entries (" + what + "), found " +
                             std::to_string(list.size()));
    }
}

// Zero passes, which stands for no wait at all.
void RequireNonNegative(DecodeContext& c, const char* field, float value) {
    if (value < 0) FailAt(c, field, "expected a number of seconds from 0");
}

}  // namespace

void MainLevelData::Describe(engine::Fields<MainLevelData>& f) {
    f("mainBuildingUUID", &MainLevelData::mainBuildingUUID)
     ("unlockConditionMinMainBuildingLevel", &MainLevelData::unlockConditionMinMainBuildingLevel)
     ("unlockConditionMinPlayerLevel", &MainLevelData::unlockConditionMinPlayerLevel);
}

void ChestRoomData::Describe(engine::Fields<ChestRoomData>& f) {
    f("playerLevel", &ChestRoomData::playerLevel)("chestRewards", &ChestRoomData::chestRewards);
}

// Link calls this for each chest room. Only the reward type is looked at; the loot kind, count and
// skin name play no part in the answer.
bool ChestRoomData::IsValid() const {
    if (chestRewards.size() != 3) return false;
    for (const Reward& reward : chestRewards) {
        if (reward.rewardType == RewardType::None) return false;
    }
    return true;
}

void FarmToolParam::Describe(engine::Fields<FarmToolParam>& f) {
    f("name", &FarmToolParam::name)("toolType", &FarmToolParam::toolType)("toolIcon", &FarmToolParam::toolIcon)
     ("param", &FarmToolParam::param);
}

void SkinPopupTimeData::Describe(engine::Fields<SkinPopupTimeData>& f) {
    f("skinName", &SkinPopupTimeData::skinName)("playTime", &SkinPopupTimeData::playTime);
}

// The keys are the member names, so renaming a member's key here breaks every asset that uses the
// old one: a key that is not listed is refused as an unknown field. A key the asset leaves out
// keeps the member's default from the struct.
void GameManagerData::Describe(engine::Fields<GameManagerData>& f) {
    using D = GameManagerData;
    f("m_lootCapacityEnabled", &D::m_lootCapacityEnabled)("m_playerExpEnabled", &D::m_playerExpEnabled)
     ("m_playerExpToUnlockNewWorldEnabled", &D::m_playerExpToUnlockNewWorldEnabled)
     ("m_winScreenDelay", &D::m_winScreenDelay)("m_damageTextEventDelay", &D::m_damageTextEventDelay)
     ("m_reviveKillRadius", &D::m_reviveKillRadius)("m_reviveInvulnerableDuration", &D::m_reviveInvulnerableDuration)
     ("m_goldOnWinRVMultiplier", &D::m_goldOnWinRVMultiplier)("m_minLoadingTime", &D::m_minLoadingTime)
     ("m_rigidbodyDisableRange", &D::m_rigidbodyDisableRange)
     ("m_minionDestroyDisabledResourcesRange", &D::m_minionDestroyDisabledResourcesRange)
     ("m_minionDestroyDisabledResourcesDelay", &D::m_minionDestroyDisabledResourcesDelay)
     ("m_minionCollectDisabledLootRange", &D::m_minionCollectDisabledLootRange)
     ("m_lootCollectedTextColor", &D::m_lootCollectedTextColor)
     ("m_lootCollectedTextRandomOffset", &D::m_lootCollectedTextRandomOffset)
     ("m_expAddedTextColor", &D::m_expAddedTextColor)("m_expAddedTextOffset", &D::m_expAddedTextOffset)
     ("m_expAddedTextRandomOffset", &D::m_expAddedTextRandomOffset)
     ("m_autoSaveTimeInterval", &D::m_autoSaveTimeInterval)
     ("m_constructionDelayPayAfterUpgrade", &D::m_constructionDelayPayAfterUpgrade)
     ("m_constructionDelayCameraReset", &D::m_constructionDelayCameraReset)
     ("m_skinPopupTimes", &D::m_skinPopupTimes)("m_playerLevelCount", &D::m_playerLevelCount)
     ("m_playerNeededExpPerLevel", &D::m_playerNeededExpPerLevel)("m_chestRooms", &D::m_chestRooms)
     ("m_screenShakePlayerTakeDamage", &D::m_screenShakePlayerTakeDamage)("m_petPrefabs", &D::m_petPrefabs)
     ("m_petMinRangeToTeleport", &D::m_petMinRangeToTeleport)("m_vibrationLootConsumed", &D::m_vibrationLootConsumed)
     ("m_vibrationHit", &D::m_vibrationHit)("m_buffTriggerPrefabs", &D::m_buffTriggerPrefabs)
     ("m_buffIcons", &D::m_buffIcons)("m_buffChances", &D::m_buffChances)("m_buffNames", &D::m_buffNames)
     ("m_rvGetBuffTimeIntervalMin", &D::m_rvGetBuffTimeIntervalMin)
     ("m_rvGetBuffTimeIntervalMax", &D::m_rvGetBuffTimeIntervalMax)
     ("m_rvGetBuffWindowDuration", &D::m_rvGetBuffWindowDuration)
     ("m_rvGetBuffWindowOffsetWorldSpace", &D::m_rvGetBuffWindowOffsetWorldSpace)
     ("m_playerStatsByLevel", &D::m_playerStatsByLevel)("m_playerUpgradeCostByLevel", &D::m_playerUpgradeCostByLevel)
     ("m_mainLevelDataArray", &D::m_mainLevelDataArray)("m_lootPrefabsByType", &D::m_lootPrefabsByType)
     ("m_lootIconsByType", &D::m_lootIconsByType)("m_farmToolParams", &D::m_farmToolParams);
}

// A pet is found by its id, so two templates with one id would leave the second unreachable.
void GameManagerData::LinkPetPrefabs(DecodeContext& c) const {
    // This scope stays open for the whole loop, so a failure at index 2 is reported as
    // m_petPrefabs/2.
    DecodeContext::Scope pets(c, "m_petPrefabs");
    for (size_t i = 0; i < m_petPrefabs.size(); ++i) {
        const engine::Template* prefab = m_petPrefabs[i].Get();
        // A null template and a template without an id both end up as an empty optional, and so
        // share the one error below.
        const std::optional<std::string> id = prefab ? PetIdOf(*prefab) : std::nullopt;
        const std::string name = prefab && !prefab->Nodes().empty() ? prefab->Nodes().front().name : "";
        if (!id) FailAt(c, std::to_string(i).c_str(), "expected a pet template whose root has a pet id (m_id)");
        // Comparing with earlier entries only meets each pair once and puts the blame on the later
        // one. With the ids dog, cat, cat, the clash is found at i = 2, j = 1, and the error names
        // entry 2.
        for (size_t j = 0; j < i; ++j) {
            const engine::Template* other = m_petPrefabs[j].Get();
            if (other && PetIdOf(*other) == id) {
                FailAt(c, std::to_string(i).c_str(), "object \"" + name + "\": pet id \"" + *id +
                                                         "\" is used by \"" + other->Nodes().front().name + "\" too");
            }
        }
    }
}

// The rest of the game indexes these tables by enumeration values and levels without further checks.
void GameManagerData::Link(DecodeContext& c) {
    // This has to come before the next check, which turns the count minus one into a size_t: a
    // count of 0 would become −1 and then a huge number of required entries.
    if (m_playerLevelCount < 1) FailAt(c, "m_playerLevelCount", "expected at least 1 player level");
    // A level count of 3 has two level-ups, so two entries are enough. More entries than that are
    // accepted, but the loop below still checks them.
    if (m_playerNeededExpPerLevel.size() < size_t(m_playerLevelCount - 1)) {
        FailAt(c, "m_playerNeededExpPerLevel", "expected at least " + std::to_string(m_playerLevelCount - 1) +
                                                   " entries (one per level-up), found " +
                                                   std::to_string(m_playerNeededExpPerLevel.size()));
    }
    for (size_t i = 0; i < m_playerNeededExpPerLevel.size(); ++i) {
        if (m_playerNeededExpPerLevel[i] <= 0) {
            DecodeContext::Scope s(c, "m_playerNeededExpPerLevel");
            FailAt(c, std::to_string(i).c_str(), "expected a positive amount of experience");
        }
    }
    // Checked before the costs, because an empty stats table and an empty cost table would have
    // equal sizes and pass the count check together.
    if (m_playerStatsByLevel.empty()) FailAt(c, "m_playerStatsByLevel", "expected at least one row of stats");
    RequireCount(c, "m_playerUpgradeCostByLevel", m_playerUpgradeCostByLevel, m_playerStatsByLevel.size(),
                 "one per row of m_playerStatsByLevel");
    for (size_t i = 0; i < m_playerUpgradeCostByLevel.size(); ++i) {
        if (m_playerUpgradeCostByLevel[i] < 0) {
            DecodeContext::Scope s(c, "m_playerUpgradeCostByLevel");
            FailAt(c, std::to_string(i).c_str(), "expected a gold cost from 0");
        }
    }
    if (m_mainLevelDataArray.empty()) FailAt(c, "m_mainLevelDataArray", "expected at least the starting world");
    RequireCount(c, "m_lootPrefabsByType", m_lootPrefabsByType, kLootTypeCount, "one per LootType");
    RequireCount(c, "m_lootIconsByType", m_lootIconsByType, kLootTypeCount, "one per LootType");
    // The right number of entries can still contain a null reference, so the templates are checked
    // one by one after the count.
    for (size_t i = 0; i < m_lootPrefabsByType.size(); ++i) {
        if (!m_lootPrefabsByType[i]) {
            DecodeContext::Scope s(c, "m_lootPrefabsByType");
            FailAt(c, std::to_string(i).c_str(), "expected a loot template");
        }
    }
    RequireCount(c, "m_buffChances", m_buffChances, kBuffTypeCount, "one per BuffType");
    RequireCount(c, "m_buffNames", m_buffNames, kBuffTypeCount, "one per BuffType");
    for (size_t i = 0; i < m_buffChances.size(); ++i) {
        if (m_buffChances[i] < 0 || m_buffChances[i] > 1) {
            DecodeContext::Scope s(c, "m_buffChances");
            FailAt(c, std::to_string(i).c_str(), "expected a chance from 0 to 1");
        }
    }
    // Icons and trigger templates may be left out as a whole, but a partly filled list is refused,
    // since its positions are BuffType values. Code that indexes either list has to allow for it
    // being empty.
    if (!m_buffIcons.empty()) RequireCount(c, "m_buffIcons", m_buffIcons, kBuffTypeCount, "one per BuffType");
    if (!m_buffTriggerPrefabs.empty()) {
        RequireCount(c, "m_buffTriggerPrefabs", m_buffTriggerPrefabs, kBuffTypeCount, "one per BuffType");
    }
    // The same 0 to 9 range that GameManager::Vibrate takes as its kind.
    if (m_vibrationHit < 0 || m_vibrationHit > 9) FailAt(c, "m_vibrationHit", "expected a haptic kind from 0 to 9");
    if (m_vibrationLootConsumed < 0 || m_vibrationLootConsumed > 9) {
        FailAt(c, "m_vibrationLootConsumed", "expected a haptic kind from 0 to 9");
    }
    RequireNonNegative(c, "m_damageTextEventDelay", m_damageTextEventDelay);
    RequireNonNegative(c, "m_minLoadingTime", m_minLoadingTime);
    // The negated comparison refuses NaN as well as zero and negative numbers; a plain <= 0 would
    // let NaN through.
    if (!(m_autoSaveTimeInterval > 0)) FailAt(c, "m_autoSaveTimeInterval", "expected a positive number of seconds");
    // Equal bounds are fine, as the defaults of 5 and 5 are. An asset that raises only the
    // minimum, say to 8, fails here because the maximum is still 5.
    if (m_rvGetBuffTimeIntervalMax < m_rvGetBuffTimeIntervalMin) {
        FailAt(c, "m_rvGetBuffTimeIntervalMax", "expected at least m_rvGetBuffTimeIntervalMin");
    }
    LinkPetPrefabs(c);
    for (size_t i = 0; i < m_chestRooms.size(); ++i) {
        const int level = m_chestRooms[i].playerLevel;
        // The two scopes and FailAt's own build a path such as m_chestRooms/0/playerLevel.
        DecodeContext::Scope rooms(c, "m_chestRooms");
        DecodeContext::Scope room(c, i);
        // Chest rooms count player levels from 1, unlike the 0-based upgrade levels of the stats
        // table. With a level count of 3, room levels 1, 2 and 3 pass and 4 fails.
        if (level < 1 || level > m_playerLevelCount) {
            FailAt(c, "playerLevel", "expected a player level from 1 to m_playerLevelCount");
        }
        if (!m_chestRooms[i].IsValid()) {
            FailAt(c, "chestRewards", "expected three rewards, one per chest, each of type Loot or Skin");
        }
    }
}

// ------------------------------------------------------------------------------------------------ lookups

const FarmToolParam* GameManagerData::GetFarmToolByType(FarmToolType toolType) const {
    // Link does not refuse two tools of one type, so the order in the asset decides which one is
    // returned. The pointer leads into m_farmToolParams and lives only as long as that table.
    for (const FarmToolParam& tool : m_farmToolParams) {
        if (tool.toolType == toolType) return &tool;
    }
    engine::Log::Error("failed to get farm tool by type: {}", engine::EnumToName(toolType));
    return nullptr;
}

const FarmParam* GameManagerData::GetFarmParamByToolType(FarmToolType toolType) const {
    // Searches by itself instead of going through GetFarmToolByType, so a miss logs one line,
    // worded for the parameters.
    for (const FarmToolParam& tool : m_farmToolParams) {
        if (tool.toolType == toolType) return &tool.param;
    }
    engine::Log::Error("failed to get farm param for tool type: {}", engine::EnumToName(toolType));
    return nullptr;
}

std::optional<float> GameManagerData::GetStatValue(StatType type, int level) const {
    // Must precede the row access, which has no bounds check of its own. With two rows, levels 0
    // and 1 have values and level 2 has none.
    if (!IsLevelInRange(level)) return std::nullopt;
    const Stats& row = m_playerStatsByLevel[level];
    switch (type) {
    case StatType::MovementSpeed: return row.movementSpeed;
    case StatType::LootValue: return static_cast<float>(row.lootValue);
    case StatType::MaxHealth: return static_cast<float>(row.maxHealth);
    case StatType::Strength: return static_cast<float>(row.strength);
    case StatType::LootCapacity: return static_cast<float>(row.lootCapacity);
    // StatType::None lands here. Unlike the farm tool lookups, a miss is not logged.
    default: return std::nullopt;
    }
}

bool GameManagerData::IsLevelInRange(int level) const {
    return level >= 0 && level < static_cast<int>(m_playerStatsByLevel.size());
}

// The last row has nothing above it: with two rows only level 0 can be raised. The size becomes an
// int before the subtraction, so an empty table gives −1 and a plain false instead of an unsigned
// wrap-around.
bool GameManagerData::IsLevelUpgradable(int level) const {
    return level >= 0 && level < static_cast<int>(m_playerStatsByLevel.size()) - 1;
}

std::optional<std::string> GameManagerData::PetIdOf(const engine::Template& prefab) {
    if (prefab.Nodes().empty()) return std::nullopt;
    for (const engine::TemplateComponent& component : prefab.Nodes().front().components) {
        // The field is found by its name through the component's description, so any component
        // type with an m_id works and none is named here.
        const engine::FieldBase* field = component.info->fields->Find("m_id");
        if (!field) continue;
        // Reads the value from the template's prototype component, so no pet has to be spawned to
        // learn its id.
        const engine::Json value = field->Encode(component.info->constFieldsOf(*component.prototype));
        // An m_id of another JSON type, such as a number, does not end the search; the next
        // component on the root is tried.
        if (value.is_string()) return value.get<std::string>();
    }
    return std::nullopt;
}

const engine::Template* GameManagerData::GetPetPrefab(std::string_view id) const {
    // Each call encodes the ids anew until one matches, so keep the result rather than asking
    // every frame. An unknown id gives null without a log line.
    for (const auto& prefab : m_petPrefabs) {
        if (!prefab) continue;
        if (const std::optional<std::string> petId = PetIdOf(*prefab); petId && *petId == id) return prefab.Get();
    }
    return nullptr;
}

}  // namespace game
