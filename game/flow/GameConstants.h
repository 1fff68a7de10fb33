#pragma once
// The game's fixed values. The ad mediation account's ids and key are build settings (CMake cache variables
// TALLOWMERE_AD_SDK_KEY and TALLOWMERE_AD_UNIT_*).

#include <array>
#include <string>
#include <string_view>

namespace game {

class GameConstants {
public:
    GameConstants() = delete;

    // Full-screen ad units: index 0 the interstitial, 1 the rewarded ad; 16 lower-case hex digits each.
    static const std::array<std::string, 2> adUnitIds;
    static constexpr std::array<bool, 2> adIsReward {false, true};
    static const std::string bannerAdUnitId;
    static const std::string adSdkKey;
    static constexpr int adIdInterstitial = 0;
    static constexpr int adIdRewarded = 1;

    static constexpr const char* royalSkinName = "King";
    static constexpr const char* royalWeaponSkinName = "Royal Scepter";
    static constexpr const char* royalPetMinionId = "pet_minion";

    // Path following compares heights for enemies, not for pets and minions.
    static constexpr bool enemyPathFindingIgnoreY = false;
    static constexpr bool petPathFindingIgnoreY = true;
    static constexpr bool minionPathFindingIgnoreY = true;

    static constexpr bool IsAdUnitId(std::string_view id) {
        if (id.size() != 16) return false;
        for (char c : id) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    }
};

}  // namespace game
