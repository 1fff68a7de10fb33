/*
 * Matches the preview camera's enabled state to the skin window on every Update, unless
 * m_enableOnlyIfSkinUnlockUIIsActive is off, which keeps it on.
 */
#include "game/skins/SkinPreviewCamera.h"

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "game/skins/SkinSystem.h"

namespace game {

void SkinPreviewCamera::Describe(engine::Fields<SkinPreviewCamera>& f) {
    f("m_enableOnlyIfSkinUnlockUIIsActive", &SkinPreviewCamera::m_enableOnlyIfSkinUnlockUIIsActive);
}

void SkinPreviewCamera::Awake() { m_camera = GetComponent<engine::Camera>(); }

void SkinPreviewCamera::Update() {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    const SkinSystem* system = SkinSystem::Instance();
    // A missing skin system counts as a closed window.
    const bool on = !m_enableOnlyIfSkinUnlockUIIsActive || (system && system->m_isSkinUIActive);
    if (camera->Enabled() != on) camera->SetEnabled(on);
}

}  // namespace game
