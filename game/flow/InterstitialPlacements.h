#pragma once
// The interstitial placements of the game, asked of the ad pacing (IAdPacing::ShowNowOrNever) at these moments.

namespace game::InterstitialPlacements {

inline constexpr const char* kConstructionCompleted = "inter_construction_completed";   // after its delay
inline constexpr const char* kBuildingUpgraded = "inter_building_upgraded";             // paid in its window
inline constexpr const char* kLootMinerUpgraded = "inter_loot_miner_upgraded";          // paid in its window
// When these windows start closing (the settings and skin windows: when deactivated).
inline constexpr const char* kWindowClosedNpcBuilding = "inter_window_closed_npc_building";
inline constexpr const char* kWindowClosedNpcLootMiner = "inter_window_closed_npc_loot_miner";
inline constexpr const char* kWindowClosedNpcLootConverter = "inter_window_closed_npc_loot_converter";
inline constexpr const char* kWindowClosedNpcPlayerUpgrade = "inter_window_closed_npc_player_upgrade";
inline constexpr const char* kWindowClosedBuff = "inter_window_closed_buff";
inline constexpr const char* kWindowClosedSettings = "inter_window_closed_settings";
inline constexpr const char* kWindowClosedSkinSelection = "inter_window_closed_skin_selection";

}  // namespace game::InterstitialPlacements
