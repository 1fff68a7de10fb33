/*
 * Exercises the pool inside a test world, with a three-slot pool built from a JSON template. The
 * fixture initialises it, and the tests then follow handles through acquisition, refusal, release
 * and reuse, and count active children to see what came back. Level events, scene changes and
 * destruction of the pool cover the paths on which no holder calls Free.
 */
#include "core/ObjectPool.h"

#include "core/CoreComponents.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/testing/TestWorld.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using engine::Vector3;

class Pool : public engine::TestWorld {
protected:
    Pool() {
        RegisterCoreComponents(Content().Components());
        // The template's 90 degree turn and scale of 2 differ from an identity rotation and a
        // scale of 1, so a test can tell that the pool applied them.
        AddContent("loot", R"({"object": {"name": "Loot", "rotation": [0, 90, 0], "scale": [2, 2, 2],
                               "components": [{"type": "Probe"}]}})");
        auto pool = AddTemplate("loot_pool", R"({"object": {"name": "LootPool",
            "components": [{"type": "ObjectPool", "m_prefab": "loot", "m_capacity": 3}]}})");
        m_poolObject = &engine::Instantiate(*pool);
        m_pool = m_poolObject->GetComponent<ObjectPool>();
        m_pool->Init();
    }
    std::vector<int> Slots(std::initializer_list<ObjectHandle*> handles) {
        std::vector<int> slots;
        for (ObjectHandle* h : handles) slots.push_back(h->indexInPool);
        return slots;
    }
    int ActiveChildren() const {
        int active = 0;
        for (const engine::Transform* child : m_poolObject->GetTransform().Children()) {
            active += child->GetGameObject().ActiveSelf();
        }
        return active;
    }

    engine::GameObject* m_poolObject = nullptr;
    ObjectPool* m_pool = nullptr;
};

TEST_F(Pool, InitCreatesTheInactiveCopiesOnce) {
    EXPECT_TRUE(m_pool->Initialized());
    // The constructor already called Init; a second full run would raise the child count from 3 to
    // 6.
    m_pool->Init();
    EXPECT_EQ(m_poolObject->GetTransform().ChildCount(), 3);
    EXPECT_EQ(ActiveChildren(), 0);
}

TEST_F(Pool, AcquirePlacesTheObjectWithTheTemplatesRotationAndScaleUnlessGiven) {
    ObjectHandle plain = m_pool->AcquireObject(Vector3(1, 2, 3));
    ASSERT_TRUE(plain.IsValid());
    EXPECT_EQ(plain.pool.Get(), m_pool);
    const engine::Transform& t = plain.obj->GetTransform();
    EXPECT_TRUE(plain.obj->ActiveSelf());
    EXPECT_FLOAT_EQ(t.Position().z, 3.f);
    EXPECT_NEAR(engine::EulerAngles(t.Rotation()).y, 90.f, 1e-3f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.f);

    // Given values replace the template's instead of combining with them: 45 degrees, not 135, and
    // 0.5, not 1.
    ObjectHandle placed = m_pool->AcquireObject(Vector3(0), engine::Euler(0, 45, 0), Vector3(0.5f));
    EXPECT_NEAR(engine::EulerAngles(placed.obj->GetTransform().Rotation()).y, 45.f, 1e-3f);
    EXPECT_FLOAT_EQ(placed.obj->GetTransform().LocalScale().y, 0.5f);
}

TEST_F(Pool, FullPoolWarnsAndTheNextRequestGetsTheFreedSlot) {
    ObjectHandle a = m_pool->AcquireObject(Vector3(0));
    ObjectHandle b = m_pool->AcquireObject(Vector3(0));
    ObjectHandle c = m_pool->AcquireObject(Vector3(0));
    EXPECT_EQ(Slots({&a, &b, &c}), (std::vector<int>{0, 1, 2}));

    ObjectHandle refused = m_pool->AcquireObject(Vector3(0));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(refused.indexInPool, -1);
    ASSERT_EQ(m_log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(m_log.Lines().back().message, "ObjectPool LootPool capacity 3 reached!");

    // Taken before Free, which clears the handle's own reference.
    engine::GameObject* freed = b.obj.Get();
    b.Free();
    EXPECT_FALSE(freed->ActiveSelf());
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(b.pool);
    EXPECT_EQ(b.indexInPool, 0);

    ObjectHandle d = m_pool->AcquireObject(Vector3(0));
    EXPECT_EQ(d.indexInPool, 1);
    EXPECT_EQ(d.obj.Get(), freed);
    b.Free();   // already returned: must not take slot 1 away from d
    refused.Free();
    EXPECT_TRUE(d.obj->ActiveSelf());
    // Still full: neither extra Free opened a slot, not even slot 0, which the cleared b now
    // names.
    EXPECT_FALSE(m_pool->AcquireObject(Vector3(0)).IsValid());
}

TEST_F(Pool, LevelAboutToBeReplacedReturnsEveryObjectAndSlotsAreReusedFromZero) {
    ObjectHandle first = m_pool->AcquireObject(Vector3(0));
    m_pool->AcquireObject(Vector3(0));
    m_pool->AcquireObject(Vector3(0));
    // Leaves slots 1 and 2 in use, so the count of 2 below shows that the first event freed
    // nothing.
    first.Free();

    EventManager::ProcessEventNow(LoadingScenePrefabEvent(0, 1, true));   // the new level already exists
    EXPECT_EQ(ActiveChildren(), 2);

    EventManager::ProcessEventNow(LoadingScenePrefabEvent(0, 1, false));
    EXPECT_EQ(ActiveChildren(), 0);
    ObjectHandle x = m_pool->AcquireObject(Vector3(0));
    ObjectHandle y = m_pool->AcquireObject(Vector3(0));
    ObjectHandle z = m_pool->AcquireObject(Vector3(0));
    EXPECT_EQ(Slots({&x, &y, &z}), (std::vector<int>{0, 1, 2}));
    // No warning means that all three requests found a free slot after the event.
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(Pool, ActiveSceneChangeReturnsEveryObject) {
    // Keeps the pool alive through the load, so its children can still be counted afterwards.
    GetWorld().DontDestroyOnLoad(*m_poolObject);
    m_pool->AcquireObject(Vector3(0));
    m_pool->AcquireObject(Vector3(0));
    GetWorld().LoadScene("Game");
    EXPECT_EQ(ActiveChildren(), 0);
    EXPECT_EQ(m_pool->AcquireObject(Vector3(0)).indexInPool, 0);
}

TEST_F(Pool, DestroyedPoolStopsListening) {
    GetWorld().Destroy(*m_poolObject);
    // Destruction takes effect with the frame, so the event must come after it.
    Frames(1);
    EXPECT_TRUE(EventManager::ProcessEventNow(LoadingScenePrefabEvent(0, 1, false)));   // delivered to nobody
    // The pool's scene-change subscription must be gone as well, or its callback would run on a
    // destroyed object.
    GetWorld().LoadScene("Game");
}

}  // namespace
}  // namespace game
