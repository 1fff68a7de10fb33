// The hero behind a tree of the shipped first world, seen from the game's camera: the tree's crown fades so the
// hero stays in sight, and comes back once the hero has walked out from behind it.
#include "app/tallowmere/SessionScenario.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/TreeObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

class FadeScenario : public SessionScenario {};

float CrownAlpha(const TreeObject& tree) {
    std::vector<engine::MeshRenderer*> renderers;
    tree.GetGameObject().GetComponentsInChildren(renderers);
    float lowest = 1.f;
    for (const engine::MeshRenderer* renderer : renderers) {
        if (renderer->GetMaterial()) lowest = std::min(lowest, renderer->GetMaterial()->color.a);
    }
    return lowest;
}

TEST_F(FadeScenario, ATreeBetweenTheCameraAndTheHeroFadesAndComesBack) {
    Launch();
    ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized() && GameManager::CurrentLevel(); }, 3000));
    Engine().RunFrames(30);
    engine::GameObject& hero = *GameManager::CurrentLevel()->Player();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // The tree nearest the hero; the hero steps to its far side as the camera sees it.
    std::vector<TreeObject*> trees;
    GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(trees);
    ASSERT_FALSE(trees.empty());
    const engine::Vector3 start = hero.GetTransform().Position();
    TreeObject& tree = **std::min_element(trees.begin(), trees.end(), [&](const TreeObject* a, const TreeObject* b) {
        return engine::Distance(a->GetTransform().Position(), start) < engine::Distance(b->GetTransform().Position(), start);
    });
    const engine::Vector3 base = tree.GetTransform().Position();
    engine::Vector3 away = base - camera->GetTransform().Position();
    away.y = 0.f;
    away = engine::Normalized(away);
    engine::Rigidbody* body = hero.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetPosition(base + away * 2.f);
    Engine().RunFrames(40);
    EXPECT_LT(CrownAlpha(tree), 0.5f) << "the tree hides the hero and fades";

    body->SetPosition(base + away * 2.f + engine::Vector3(away.z, 0.f, -away.x) * 8.f);
    Engine().RunFrames(90);
    EXPECT_FLOAT_EQ(CrownAlpha(tree), 1.f) << "out from behind it, the tree is whole again";
}

}  // namespace
}  // namespace game
