#pragma once
// The level's camera rig. It follows the player at a fixed offset and viewing angle, smoothing position and
// rotation; features may hand it another target (a construction being built, a building's view) and give it back
// later, and a special smoothing time handed over with a target fades back to the default once it follows the
// player again. A hit on the player shakes it. Runs after every frame update, so it sees the final positions.
//
// Framing: the rig's camera field of view is set for a reference screen shape (a portrait phone). On a screen of
// another shape the view is widened or narrowed so that the same part of the level stays in view: with
// m_matchWidthOrHeight 0.5 the visible area is kept, so a landscape window shows the play area wider and less
// deep instead of zoomed out, and a taller phone shows it deeper. It is worked out again only when the shape
// changes.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

namespace engine {
class Camera;
struct DecodeContext;
}

namespace game {

class CameraScreenShake;

class CameraMovement final : public engine::Component {
public:
    static void Describe(engine::Fields<CameraMovement>& f);
    float m_smoothTime = 0.3f;               // seconds; the current smoothing of position and rotation
    float m_resetSmoothTimeSpeed = 1;        // per second: how fast m_smoothTime returns to its default
    engine::Ref<engine::GameObject> playerTransform;   // optional preset player
    bool useCustomOffset = false;
    engine::Vector3 customOffset {-0.17f, 10.17f, -8.43f};
    float m_referenceAspect = 9.f / 16.f;    // width ÷ height the camera's field of view is set for, > 0
    float m_matchWidthOrHeight = 0.5f;       // 0 keeps the visible width, 1 the visible height, 0.5 the area

    // The vertical field of view (degrees) that frames on `aspect` what `referenceFov` frames on `referenceAspect`:
    // the visible height scales by (referenceAspect ÷ aspect) ^ (1 − match). Kept within 1..120 degrees.
    static float FramedFieldOfView(float referenceFov, float referenceAspect, float aspect, float match);

    void Link(engine::DecodeContext& context);

    // Set-up when the level starts: measures the offset to the player and keeps the rig's current rotation.
    void Create();
    // The level's player, or none; offset = camera position − player position (zero without a player).
    engine::GameObject* FindPlayer(engine::Vector3& offset) const;
    void SetTarget(engine::GameObject& target, float smoothTime);
    void SetTargetToPlayer();
    engine::GameObject* GetTarget() const { return m_target.Get(); }
    bool TargetIsPlayer() const { return m_targetIsPlayer; }
    engine::Vector3 Offset() const { return useCustomOffset ? customOffset : m_offset; }
    float SmoothTime() const { return m_smoothTime; }
    float DefaultSmoothTime() const { return m_defaultSmoothTime; }
    CameraScreenShake* ScreenShake() const { return m_screenShake.Get(); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> m_target;
    bool m_targetIsPlayer = false;
    engine::Vector3 m_offset {0.f};
    engine::Quaternion m_rotationToPlayer {1.f, 0.f, 0.f, 0.f};
    engine::Vector3 m_velocity {0.f};
    engine::Vector4 m_deriv {0.f};
    float m_defaultSmoothTime = 0.3f;
    void Frame();

    engine::Ref<CameraScreenShake> m_screenShake;
    engine::Ref<engine::Camera> m_camera;         // on the rig, optional
    float m_referenceFieldOfView = 60.f;          // the camera's, as the designer set it
    float m_framedAspect = 0.f;                   // the screen shape the field of view was last framed for
    engine::Subscription m_damageTaken;
};

}  // namespace game
