#pragma once
// A volume that hurts: spikes, fire, a falling rock. Characters of the listed kinds touching it take m_damage from
// the volume's position, on entering, staying and leaving as the flags say; their own damage cooldown keeps
// lasting contact to one hit per cooldown.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "game/shared/CharacterType.h"

#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class DamageTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<DamageTrigger>& f);
    std::vector<CharacterType> m_characterTypes {CharacterType::Enemy};
    int m_damage = 1;   // health per hit, >= 0
    bool m_knockBack = true;
    bool m_onEnter = true;
    bool m_onStay = true;
    bool m_onExit = false;

    void Link(engine::DecodeContext& context);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Hurt(engine::Collider& other);
};

}  // namespace game
