#pragma once
// A badge on a HUD button: its object is shown exactly while there is something to do behind the button. For
// player upgrades that is an affordable upgrade of loot value or movement speed; for the skin window an affordable
// random unlock, of either category or of the one its tab shows.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {
class GameObject;
}

namespace game {

enum class UINotificationType : int32_t {
    PlayerUpgrade = 0,
    SkinSelectionAllCategories = 1,
    SkinSelectionCategory0 = 2,
    SkinSelectionCategory1 = 3,
};

class UINotification final : public engine::Component {
public:
    static void Describe(engine::Fields<UINotification>& f);
    UINotificationType m_type = UINotificationType::PlayerUpgrade;
    engine::Ref<engine::GameObject> m_objToEnable;   // the badge

    // Whether the badge of this kind has something to show now.
    static bool IsDue(UINotificationType type);

    void Start() override;
    void Update() override;
};

}  // namespace game

template <> struct engine::EnumNames<game::UINotificationType> {
    static constexpr std::pair<game::UINotificationType, std::string_view> values[] = {
        {game::UINotificationType::PlayerUpgrade, "PlayerUpgrade"},
        {game::UINotificationType::SkinSelectionAllCategories, "SkinSelectionAllCategories"},
        {game::UINotificationType::SkinSelectionCategory0, "SkinSelectionCategory0"},
        {game::UINotificationType::SkinSelectionCategory1, "SkinSelectionCategory1"},
    };
};
