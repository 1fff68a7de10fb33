#pragma once
// The camera of the preview stage: on only while the skin window is open, unless the skin system pointed the
// stage at one skin for another window (then always on).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class SkinPreviewCamera final : public engine::Component {
public:
    static void Describe(engine::Fields<SkinPreviewCamera>& f);
    bool m_enableOnlyIfSkinUnlockUIIsActive = true;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> m_camera;
};

}  // namespace game
