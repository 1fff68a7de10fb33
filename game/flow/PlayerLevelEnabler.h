#pragma once
// A part of a level kept closed until the player reaches a level (1-based, as displayed): objects shown or hidden
// and colliders switched while the experience bar shows a lower level.

#include "engine/content/FieldsFwd.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace game {

class PlayerLevelEnabler final : public engine::Component {
public:
    static void Describe(engine::Fields<PlayerLevelEnabler>& f);
    int m_minPlayerLevel = 2;                          // 1-based
    engine::Ref<engine::TextRenderer> m_textMesh;     // optional: shows the level needed
    std::string m_levelTextFormat = "LEVEL {0}";       // {0}: m_minPlayerLevel
    std::vector<engine::Ref<engine::GameObject>> m_objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> m_objectsToDisable;
    std::vector<engine::Ref<engine::Collider>> m_collidersToEnable;    // every collider of their objects
    std::vector<engine::Ref<engine::Collider>> m_collidersToDisable;

    bool IsOpen() const;

    void Start() override;
    void Update() override;

private:
    static void Gather(const std::vector<engine::Ref<engine::Collider>>& from,
                       std::vector<engine::Ref<engine::Collider>>& into);

    std::vector<engine::Ref<engine::Collider>> m_collEnable;
    std::vector<engine::Ref<engine::Collider>> m_collDisable;
};

}  // namespace game
