#pragma once
// An enemy's input: it runs at the live level's player along the navmesh, at full input. It plans a path when the
// player has moved m_epsilon from the goal of its last plan, follows the corners, and stops at the end of the
// path. A plan that fails (the player cannot be reached) is tried again only after m_pathRetryDelay, so an enemy
// cut off from the player never plans every frame; meanwhile it stands still.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Ref.h"
#include "game/shared/ICharacterInput.h"

namespace game {

class CharacterTransform;

class EnemyInput final : public ICharacterInput {
public:
    static void Describe(engine::Fields<EnemyInput>& f);
    float m_epsilon = 1;             // metres: re-plan distance and corner reach
    float m_pathRetryDelay = 0.5f;   // seconds of game time after a failed plan

    engine::Vector2 GetInputVector() const override { return {m_dir.x, m_dir.z}; }
    // Plans towards targetPos unless it lies within m_epsilon (horizontally) of the last plan's goal; true when a
    // new path was found.
    bool SetTargetPosition(const engine::Vector3& targetPos);
    engine::Vector3 GetPosition() const;
    bool HasPath() const { return m_hasPath; }
    const engine::Vector3& TargetPos() const { return m_targetPos; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Vector3 m_dir {0.f};
    engine::Ref<CharacterTransform> m_charTransform;
    engine::NavPath m_path;   // kept between plans so planning reuses its storage
    bool m_hasPath = false;
    int m_pathCornerIndex = 0;
    engine::Vector3 m_targetPos {0.f};
    float m_retryIn = 0.f;
};

}  // namespace game
