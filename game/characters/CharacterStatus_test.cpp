/*
 * Tests CharacterStatus in a simulated world: hits and cooldown, knockback, revival, stats, buffs,
 * the spin attack and health bars, and also the pooled damage numbers. The fixture builds each
 * character from a JSON template, so the content decoding is exercised too, and time moves in
 * fixed frames through Frames and Seconds. A test spawns its characters, runs one frame so that
 * Start fills their health, and then acts and checks. Small fakes replace the pets, the minion's
 * input and the resources.
 */
#include "game/characters/CharacterStatus.h"

#include "core/ObjectPool.h"
#include "core/TimeScaleManager.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/characters/DamageText.h"
#include "game/shared/IMinionInput.h"
#include "game/shared/IPlayerPetSpawner.h"
#include "game/shared/IResource.h"
#include "game/shared/StatType.h"

#include <gtest/gtest.h>

#include <sstream>

namespace game {
namespace {

using engine::Vector3;

// Replays a settable list of pet values to GetStats, in list order; several entries may name the
// same stat.
class FakePets final : public engine::Component, public IPlayerPetSpawner {
public:
    std::vector<std::pair<StatType, float>> m_pets;
    void ForEachEquippedPet(const std::function<void(StatType, float)>& visit) const override {
        for (const auto& [type, value] : m_pets) visit(type, value);
    }
};

// Implements both interfaces on one object, as the cast from input to minion input in GetStats
// requires. The zero input vector gives the minion no direction to walk in.
class FakeMinionInput final : public ICharacterInput, public IMinionInput {
public:
    int m_lootValueAdd = 0;
    engine::Vector2 GetInputVector() const override { return {0.f, 0.f}; }
    int MinionLootValueAdd() const override { return m_lootValueAdd; }
    bool IsLootMinerFull() const override { return false; }
};

// Records harvests instead of spawning loot. It counts as destroyed from the first harvest on, so
// a second entry in m_harvestedFrom would show that a caller ignored IsDestroyed.
class FakeResource final : public IResource {
public:
    bool m_farmTile = false;
    // Answers IsRigidbodyDisabled, the condition by which ClearDisabledResources picks its
    // targets.
    bool m_parked = false;
    // The attacker position of each harvest, so a test can check both how often and from where.
    std::vector<Vector3> m_harvestedFrom;
    LootType GetLootType() const override { return LootType::Wood; }
    Vector3 Position() const override { return GetTransform().Position(); }
    bool IsFarmTile() const override { return m_farmTile; }
    bool IsRigidbodyDisabled() const override { return m_parked; }
    bool IsDestroyed() const override { return !m_harvestedFrom.empty(); }
    void DestroyMeAndSpawnLoot(const Vector3& attackerPos) override { m_harvestedFrom.push_back(attackerPos); }
    void SpawnLoot(const Vector3&) override {}
};

class StatusTest : public CharacterTestWorld {
protected:
    // The templates name components by string, so the fake must be registered under the name that
    // Spawn receives as its input argument.
    StatusTest() { Content().Components().Register<FakeMinionInput>("FakeMinionInput"); }

    // A character of the tag at the position, floating without gravity; `status` adds designer values.
    CharacterStatus& Spawn(const std::string& tag, Vector3 position = {0, 0, 0}, const std::string& status = "",
                           const std::string& input = "FixedInput") {
        // A fresh name per call, so two characters with different designer values do not share a
        // template.
        const std::string name = "character" + std::to_string(m_spawned++);
        // The status text is pasted behind the last key of the CharacterStatus object, so it must
        // begin with a comma: `, "m_stats": {...}`. The tag also serves as the object's name and
        // decides the character's kind.
        AddTemplate(name, R"({"object": {"name": ")" + tag + R"(", "tag": ")" + tag + R"(",
            "components": [
                {"type": "Rigidbody", "m_useGravity": false, "m_freezeRotationX": true, "m_freezeRotationY": true,
                 "m_freezeRotationZ": true},
                {"type": "SphereCollider", "m_radius": 0.3},
                {"type": ")" + input + R"("},
                {"type": "CharacterTransform"},
                {"type": "CharacterStatus", "m_takeDamageSoundId": "")" + status + R"(},
                {"type": "CharacterMovement", "m_footstepSoundId": ""}]}})");
        // Without UseLevelRoot the character has no parent and lies outside the level's tree.
        engine::Transform* parent = m_levelRoot ? &m_levelRoot->GetTransform() : nullptr;
        engine::GameObject& object = engine::Instantiate(*Content().FindTemplate(name), position,
                                                         engine::Quaternion(1, 0, 0, 0), parent);
        return *object.GetComponent<CharacterStatus>();
    }
    // Call it before Spawn in tests of the revival blast, which searches only the level object's
    // children.
    void UseLevelRoot() { m_levelRoot = m_levelObject; }
    // Rounds to whole frames, since a division such as 0.18 by 0.02 may land just below 9 in
    // floating point and truncation would lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    engine::GameObject* m_levelRoot = nullptr;
    int m_spawned = 0;
};

// ---------------------------------------------------------------------------------------------- damage

struct Hit {
    // Measured from the previous entry even if that hit was rejected, so the times of a sequence
    // add up.
    float after;      // seconds since the previous hit
    int damage;
    bool accepted;
    int healthAfter;
};

// One row of the table: a fresh enemy with this maximum health takes the hits in order.
struct DamageCase {
    const char* name;
    int maxHealth;
    std::vector<Hit> hits;
};

class DamageSequence : public StatusTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageSequence, AcceptsHitsOutsideTheCooldownWhileAlive) {
    const DamageCase& c = GetParam();
    CharacterStatus& enemy = Spawn("Enemy", {0, 0, 0}, R"(, "m_stats": {"maxHealth": )" + std::to_string(c.maxHealth) + "}");
    // Start runs in this frame and fills the health; before it the health is 0 and a hit would be
    // refused.
    Frames(1);
    ASSERT_EQ(enemy.GetHealth(), c.maxHealth);
    int events = 0;
    auto counted = enemy.OnDamageTaken.Subscribe([&](int, bool) { ++events; });
    int expectedEvents = 0;
    for (const Hit& hit : c.hits) {
        Seconds(hit.after);
        EXPECT_EQ(enemy.TakeDamage(hit.damage, {5, 0, 0}, false), hit.accepted) << "after " << hit.after;
        EXPECT_EQ(enemy.GetHealth(), hit.healthAfter);
        // The bool adds 1 for an accepted hit and 0 for a rejected one, so the total shows that
        // rejected hits raise no event.
        expectedEvents += hit.accepted;
    }
    EXPECT_EQ(events, expectedEvents);
}

// In the first row the hits fall at 0, 0.1, 0.28 and 0.34 s against the default cooldown of 0.3 s,
// so the middle two are refused. The last is accepted only 0.06 s after a refused one, which shows
// that a refused hit does not restart the cooldown. In the second row a full second passes, so it
// is the zero health and not the cooldown that refuses the hit.
INSTANTIATE_TEST_SUITE_P(Status, DamageSequence, ::testing::Values(
    DamageCase{"cooldown_rejects_then_lets_through", 100, {{0, 10, true, 90}, {0.1f, 10, false, 90},
                                                            {0.18f, 10, false, 90}, {0.06f, 10, true, 80}}},
    DamageCase{"dead_character_ignores_hits", 20, {{0, 25, true, 0}, {1, 5, false, 0}}},
    DamageCase{"exact_health_kills", 20, {{0, 20, true, 0}}},
    DamageCase{"zero_damage_still_starts_the_cooldown", 20, {{0, 0, true, 20}, {0.1f, 5, false, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the order of the four events of a lethal hit: damage before death, and the character's own
// event before the class-wide one.
TEST_F(StatusTest, LethalHitRaisesDamageThenDeathWithTheAttacker) {
    CharacterStatus& enemy = Spawn("Enemy", {0, 0, 0}, R"(, "m_stats": {"maxHealth": 20})");
    Frames(1);
    // All listeners write to one list, so comparing it checks order, arguments and number of calls
    // together.
    std::vector<std::string> journal;
    auto a = enemy.OnDamageTaken.Subscribe([&](int d, bool dead) { journal.push_back("damage " + std::to_string(d) + (dead ? " dead" : "")); });
    auto b = ICharacterStatus::OnCharDamageTaken().Subscribe([&](ICharacterStatus& c, int, bool dead) {
        journal.push_back(std::string("any damage") + (dead ? " dead" : "") + (&c == &enemy ? " self" : ""));
    });
    // The enemy stands at x = 0 and the attacker at x = 7, so the number tells whose position was
    // passed.
    auto c = enemy.OnDeath.Subscribe([&](Vector3 at) { journal.push_back("death at " + std::to_string(int(at.x))); });
    auto d = CharacterStatus::OnCharDeath().Subscribe([&](CharacterStatus& s) { journal.push_back(&s == &enemy ? "any death self" : "?"); });
    // 35 damage on 20 health: the events carry the full 35, while the health ends at 0 and not at
    // -15.
    EXPECT_TRUE(enemy.TakeDamage(35, {7, 0, 0}, false));
    EXPECT_EQ(enemy.GetHealth(), 0);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(journal, (std::vector<std::string>{"damage 35 dead", "any damage dead self", "death at 7", "any death self"}));
}

// The character stands at the origin, so the attacker's position alone sets the direction of the
// push.
struct KnockbackCase {
    const char* name;
    Vector3 attacker;
    Vector3 velocityAfterOneStep;
};

class Knockback : public StatusTest, public ::testing::WithParamInterface<KnockbackCase> {};

// Impulse (dx × 50, 1, dz × 50) on a 1 kg body; the step's own drag (5/s of the horizontal speed) follows.
TEST_P(Knockback, PushesAwayFromTheAttackerWithAnUnscaledLift) {
    const KnockbackCase& c = GetParam();
    CharacterStatus& player = Spawn("Player");
    Frames(1);
    ASSERT_TRUE(player.TakeDamage(1, c.attacker, true));
    // The knocked-back state holds as soon as the hit returns; the velocity is read after the next
    // physics step.
    EXPECT_TRUE(player.CharMovement()->IsKnockedBack());
    Frames(1);
    const Vector3 v = player.Body()->Velocity();
    EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-3f);
}

// The drag takes 5 × 0.02 = 0.1 of the horizontal speed in one step. Straight from behind, 50 ×
// 0.9 gives 45. From (-2, 5, 0) the direction is (2, -5, 0) / √29, so x is 0.3714 × 50 = 18.57,
// and after drag 16.7126. The lift stays 1 in each row, as gravity is off and the drag does not
// touch it. On the same spot the direction is zero and just the lift is left.
INSTANTIATE_TEST_SUITE_P(Status, Knockback, ::testing::Values(
    KnockbackCase{"attacker_behind_pushes_forward", {0, 0, -3}, {0, 1, 45}},
    // The direction is normalised in 3D before its height is dropped: 2 / √29 of the push goes sideways.
    KnockbackCase{"attacker_above_weakens_the_push", {-2, 5, 0}, {16.7126f, 1, 0}},
    KnockbackCase{"attacker_on_the_same_spot_only_lifts", {0, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------- revive

TEST_F(StatusTest, ReviveOnlyBringsBackTheDead) {
    CharacterStatus& enemy = Spawn("Enemy", {0, 0, 0}, R"(, "m_stats": {"maxHealth": 40})");
    Frames(1);
    int revived = 0;
    auto counted = CharacterStatus::OnCharRevived().Subscribe([&](CharacterStatus&) { ++revived; });
    ASSERT_TRUE(enemy.TakeDamage(10, {}, false));
    // The enemy is alive with 30 of 40 health, so this call must neither heal it nor raise an
    // event.
    enemy.Revive();
    EXPECT_EQ(enemy.GetHealth(), 30);
    EXPECT_EQ(revived, 0);
    // Longer than the 0.3 s cooldown of the first hit, which would otherwise refuse the lethal
    // one.
    Seconds(0.4f);
    ASSERT_TRUE(enemy.TakeDamage(100, {}, false));
    enemy.Revive();
    EXPECT_EQ(enemy.GetHealth(), 40);
    EXPECT_EQ(revived, 1);
}

TEST_F(StatusTest, RevivedPlayerBlastsNearEnemiesAndIsInvulnerableForAWhile) {
    // Needed before the spawns, so that the blast finds the enemies below the level.
    UseLevelRoot();
    CharacterStatus& player = Spawn("Player");
    CharacterStatus& near = Spawn("Enemy", {3, 0, 0}, R"(, "m_stats": {"maxHealth": 50})");
    // 5.5 m away and outside the kill radius, while the enemy at 3 m is inside it.
    CharacterStatus& far = Spawn("Enemy", {0, 0, 5.5f}, R"(, "m_stats": {"maxHealth": 50})");
    CharacterStatus& justHit = Spawn("Enemy", {-2, 0, 0}, R"(, "m_stats": {"maxHealth": 50})");
    Frames(1);
    ASSERT_EQ(player.GetHealth(), 100);   // row 0 of the stats table
    ASSERT_TRUE(player.TakeDamage(1000, {}, false));
    // Lets the player's own hit cooldown run out, so the protection checked further down can come
    // only from the revival.
    Seconds(1);
    ASSERT_TRUE(justHit.TakeDamage(1, {}, false));   // its cooldown runs through the revival
    player.Revive();
    EXPECT_EQ(player.GetHealth(), 100);
    EXPECT_TRUE(near.IsDead());
    EXPECT_EQ(far.GetHealth(), 50);
    // At 2 m it is the closest enemy, yet its running cooldown refuses the blast: 50 - 1 = 49, not
    // 0.
    EXPECT_EQ(justHit.GetHealth(), 49);

    // The two waits end at 2.9 s and 3.1 s, on either side of the protection's end.
    Seconds(2.9f);
    EXPECT_FALSE(player.TakeDamage(5, {}, false));   // 3 s of invulnerability
    Seconds(0.2f);
    EXPECT_TRUE(player.TakeDamage(5, {}, false));
}

// ---------------------------------------------------------------------------------------------- stats

TEST_F(StatusTest, PlayerStatsComeFromTheRowOfEachStatsLevelPlusPets) {
    // Different levels per stat, so reading all stats from a single row would fail the comparison
    // below.
    Record().m_statLevels = List<int> {2, 0, 1, 0, 2};
    CharacterStatus& player = Spawn("Player");
    auto& pets = player.GetGameObject().AddComponent<FakePets>();
    Frames(1);
    // The list of pets is still empty, so these are the plain table values.
    EXPECT_EQ(player.GetStats(), (Stats{2.f, 0, 150, 10, 60}));
    // GetStats found no pets when the player was created: a new player sees them.
    pets.m_pets = {{StatType::MovementSpeed, 0.25f}, {StatType::Strength, 2.9f}, {StatType::LootValue, -1.7f}};
    CharacterStatus& second = Spawn("Player");
    second.GetGameObject().AddComponent<FakePets>().m_pets = pets.m_pets;
    // Awake already ran during Spawn, before the pets were added. Running it again repeats the
    // lookup, which now finds them.
    second.Awake();
    // Speed 2 + 0.25 = 2.25. Loot value 0 - 1.7 is cut to -1 and strength 10 + 2.9 to 12, because
    // whole-number stats drop the pet's fraction.
    EXPECT_EQ(second.GetStats(), (Stats{2.25f, -1, 150, 12, 60}));
    // The first player's health was filled by Start from its level's maximum, not from the first
    // row's 100.
    EXPECT_EQ(player.GetHealth(), 150);
}

TEST_F(StatusTest, MinionAddsItsMinersLootValue) {
    CharacterStatus& minion = Spawn("Minion", {}, R"(, "m_stats": {"lootValue": 3, "maxHealth": 10})", "FakeMinionInput");
    // Set after the spawn and still counted, because GetStats recomputes on each call: 3 + 4 = 7.
    // No frame is needed, as health is not read.
    minion.GetComponent<FakeMinionInput>()->m_lootValueAdd = 4;
    EXPECT_EQ(minion.GetStats().lootValue, 7);
    EXPECT_EQ(minion.GetStats().maxHealth, 10);
}

TEST_F(StatusTest, AddStatsLeavesTheCapacity) {
    CharacterStatus& enemy = Spawn("Enemy", {}, R"(, "m_stats": {"movementSpeed": 1, "lootValue": 1, "maxHealth": 10, "strength": 2, "lootCapacity": 5})");
    enemy.AddStats(Stats{0.5f, 2, 20, 3, 100});
    // Four stats are summed, such as 10 + 20 = 30 health; the capacity stays 5 although 100 was
    // passed.
    EXPECT_EQ(enemy.GetStats(), (Stats{1.5f, 3, 30, 5, 5}));
}

// ---------------------------------------------------------------------------------------------- buffs

TEST_F(StatusTest, BuffsCountDownOnUnscaledTimeAlsoWhilePaused) {
    CharacterStatus& player = Spawn("Player");
    Frames(1);
    // The first number is the buff's value, the second its time left in seconds.
    player.SetBuff(BuffType::LootValue, BuffData{0.5f, 1.f});
    // Game time stands still from here on, so a countdown on scaled time would leave the full
    // second in the slot.
    TimeScaleManager::Pause();
    Seconds(0.5f);
    ASSERT_TRUE(player.GetBuff(BuffType::LootValue));
    EXPECT_NEAR(player.GetBuff(BuffType::LootValue)->timeLeft, 0.5f, 1e-4f);
    // One frame more than the remaining half second, so that rounding in the repeated subtraction
    // cannot keep the buff alive.
    Seconds(0.52f);
    EXPECT_FALSE(player.GetBuff(BuffType::LootValue));
    EXPECT_FALSE(player.HasAnyBuff());
}

TEST_F(StatusTest, AGrantRestartsTheSlotFromItsFullDuration) {
    CharacterStatus& player = Spawn("Player");
    Frames(1);
    const BuffData grant {0.5f, 2.f};
    player.SetBuff(BuffType::MovementSpeed, grant);
    Seconds(1.5f);
    // 0.5 s is left at this point; adding the grant would give 2.5 s, replacing it gives 2.
    player.SetBuff(BuffType::MovementSpeed, grant);
    EXPECT_FLOAT_EQ(player.GetBuff(BuffType::MovementSpeed)->timeLeft, 2.f);   // replaced, not added
    // The countdown changes timeLeft inside the slot, so this checks that the slot holds a copy
    // and the caller's grant stays whole.
    EXPECT_FLOAT_EQ(grant.timeLeft, 2.f);
    Seconds(1.9f);
    // 1.9 s after the second grant the buff has 0.1 s left; without that grant it would have ended
    // long before.
    EXPECT_TRUE(player.GetBuff(BuffType::MovementSpeed));
    player.ClearBuff(BuffType::MovementSpeed);
    EXPECT_FALSE(player.HasAnyBuff());
}

TEST_F(StatusTest, EachKindSeesThePlayersSlotsItsOwnWay) {
    CharacterStatus& player = Spawn("Player");
    CharacterStatus& minion = Spawn("Minion", {}, "", "FakeMinionInput");
    CharacterStatus& pet = Spawn("Pet");
    CharacterStatus& enemy = Spawn("Enemy");
    Frames(1);
    // Fills all slots through the player; the other characters then read the same record.
    for (int i = 0; i < kBuffTypeCount; ++i) player.SetBuff(static_cast<BuffType>(i), BuffData{1.f, 10.f});
    // Were these two calls to write, the Spin slot would be empty and the assertion below would
    // fail.
    enemy.SetBuff(BuffType::Spin, std::nullopt);   // only the player writes
    minion.SetBuff(BuffType::Spin, std::nullopt);
    ASSERT_TRUE(player.GetBuff(BuffType::Spin));

    for (BuffType type : {BuffType::MovementSpeed, BuffType::LootValue, BuffType::InstantKill, BuffType::Spin}) {
        EXPECT_TRUE(pet.GetBuff(type));
        EXPECT_FALSE(enemy.GetBuff(type));
    }
    // A minion shares movement speed and spin with the player, but not the loot value and instant
    // kill buffs.
    EXPECT_TRUE(minion.GetBuff(BuffType::MovementSpeed));
    EXPECT_TRUE(minion.GetBuff(BuffType::Spin));
    EXPECT_FALSE(minion.GetBuff(BuffType::LootValue));
    EXPECT_FALSE(minion.GetBuff(BuffType::InstantKill));
    EXPECT_FALSE(enemy.HasAnyBuff());
}

// ---------------------------------------------------------------------------------------------- spin

TEST_F(StatusTest, SpinCutsResourcesAndHitsEnemiesOncePerTheirCooldown) {
    // Spins at the origin; the other objects are placed on either side of the 3 m radius set
    // below.
    CharacterStatus& player = Spawn("Player");
    // Without a knockback push, so it stays in reach.
    CharacterStatus& enemy = Spawn("Enemy", {2, 0, 0},
                                   R"(, "m_stats": {"maxHealth": 100}, "m_takeDamageForceScale": 0, "m_takeDamageForceY": 0)");
    // 4 m away and registered with the level like the near enemy, so distance alone spares it.
    CharacterStatus& outside = Spawn("Enemy", {0, 0, 4}, R"(, "m_stats": {"maxHealth": 100})");
    auto resource = [&](const char* name, Vector3 at, bool farmTile) -> FakeResource& {
        engine::GameObject& object = Create(name);
        object.GetTransform().SetPosition(at);
        auto& r = object.AddComponent<FakeResource>();
        r.m_farmTile = farmTile;
        // The spin walks the level's own lists and not the scene, so resources and enemies must be
        // registered to be found at all.
        Level().AddResource(r);
        return r;
    };
    FakeResource& inside = resource("Inside", {0, 1, 2.8f}, false);   // 2.97 m away in 3D
    FakeResource& tile = resource("Tile", {1, 0, 0}, true);
    FakeResource& away = resource("Away", {3.1f, 0, 0}, false);
    Level().AddEnemy(*enemy.Input());
    Level().AddEnemy(*outside.Input());
    Frames(1);

    // The value 3 is the radius in metres, and the spin lasts 1 s.
    player.SetBuff(BuffType::Spin, BuffData{3.f, 1.f});
    // Ends just before the buff does, so the spin runs through the whole wait.
    Seconds(0.98f);
    // Harvested once although it was in reach in each frame, because a destroyed resource is
    // skipped.
    ASSERT_EQ(inside.m_harvestedFrom.size(), 1u);
    EXPECT_NEAR(glm::length(inside.m_harvestedFrom[0]), 0.f, 1e-3f);   // from the spinning character
    // Only 1 m away, so it is the farm tile check that spares it.
    EXPECT_TRUE(tile.m_harvestedFrom.empty());
    EXPECT_TRUE(away.m_harvestedFrom.empty());
    // Strength 10 (row 0), accepted at 0, 0.32, 0.64 and 0.96 s.
    EXPECT_EQ(enemy.GetHealth(), 60);
    EXPECT_EQ(outside.GetHealth(), 100);
}

// ---------------------------------------------------------------------------------------------- health bar

TEST_F(StatusTest, HealthBarsOnlyInArenasAndNeverForMinions) {
    // Set before the spawns, because Start asks for the bar and looks at the level type.
    Level().m_levelType = LevelType::Dungeon;
    CharacterStatus& enemy = Spawn("Enemy");
    Spawn("Minion", {}, "", "FakeMinionInput");
    Frames(1);
    // Compares the full list of requests, so a request for the minion or a second one for the
    // enemy would fail.
    EXPECT_EQ(m_hud->m_barsRequested, (std::vector<CharacterStatus*>{&enemy}));
}

TEST_F(StatusTest, HealthBarIsRetriedWhenTheInterfaceInitialises) {
    engine::GameObject& barObject = Create("Bar");
    barObject.AddComponent<engine::RectTransform>();
    // The bar that the fake interface hands out when a character asks for one.
    m_hud->m_bar = &barObject.AddComponent<UIHealthBar>();
    // In this level type the attempt made by Start ends before it reaches the interface.
    Level().m_levelType = LevelType::Peaceful;
    CharacterStatus& enemy = Spawn("Enemy");
    Frames(1);
    EXPECT_TRUE(m_hud->m_barsRequested.empty());
    Level().m_levelType = LevelType::Dungeon;
    // Raises the init event that each character subscribed to in Awake, which repeats the attempt
    // in the changed level.
    m_hud->m_init();
    m_hud->m_init();   // a character never gets a second bar
    EXPECT_EQ(m_hud->m_barsRequested.size(), 1u);
    EXPECT_EQ(enemy.HealthBar(), m_hud->m_bar);
    EXPECT_EQ(m_hud->m_bar->Character(), &enemy);
}

TEST_F(StatusTest, HealthBarFollowsItsCharacterAndGoesWithIt) {
    engine::GameObject& cameraObject = Create("Camera");
    cameraObject.GetTransform().SetPositionAndRotation({0, 10, -10}, engine::Euler(45, 0, 0));
    const engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // The same size as the canvas's reference resolution below, so no interface scaling enters the
    // position check.
    m_ui->SetScreenSize({540, 960});
    engine::GameObject& canvas = Create("Canvas");
    canvas.AddComponent<engine::Canvas>().m_referenceResolution = {540, 960};
    engine::GameObject& barObject = Create("Bar", &canvas.GetTransform());
    barObject.AddComponent<engine::RectTransform>().SetSizeDelta({100, 12});
    auto& fill = barObject.AddComponent<engine::Image>();
    fill.m_type = engine::ImageType::Filled;
    auto& bar = barObject.AddComponent<UIHealthBar>();
    bar.m_fillImage = &fill;
    m_hud->m_bar = &bar;
    Level().m_levelType = LevelType::Dungeon;
    CharacterStatus& enemy = Spawn("Enemy", {2, 0, 3}, R"(, "m_stats": {"maxHealth": 100}, "m_healthBarScale": 2,
                                                         "m_healthBarColor": "#ff0000")");
    Frames(2);
    ASSERT_EQ(enemy.HealthBar(), &bar);
    ASSERT_TRUE(enemy.TakeDamage(50, {}, false));
    // The fill moves smoothly: the target is 50 / 100 = 0.5, and after one frame a tenth of the
    // way from 1 is done.
    Frames(1);
    // A tenth of the way per frame at 5 per second and 0.02 s frames.
    EXPECT_NEAR(fill.FillAmount(), 0.95f, 1e-4f);
    // After 60 more frames the rest is 0.45 × 0.9^60, about 0.0008, well within the tolerance.
    Frames(60);
    EXPECT_NEAR(fill.FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(fill.GetColor(), engine::Color(1, 0, 0, 1));
    EXPECT_NEAR(bar.GetTransform().LocalScale().x, 2.f, 1e-5f);
    // Projects the character's position plus its designer offset; the bar has to sit there within
    // half a pixel.
    const engine::Vector3 expected = camera.WorldToScreenPoint(enemy.GetTransform().Position() + enemy.m_healthBarOffsetWorldSpace);
    const engine::Vector2 placed = bar.GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(placed.x, expected.x, 0.5f);
    EXPECT_NEAR(placed.y, expected.y, 0.5f);

    // A Ref reads as empty once its object is destroyed, which a plain pointer could not tell.
    const engine::Ref<engine::GameObject> barRef(&barObject);
    GetWorld().Destroy(enemy.GetGameObject());
    // Leaves frames for the destruction of the character and of its bar to take effect.
    Frames(2);
    EXPECT_FALSE(barRef);
}

// ---------------------------------------------------------------------------------------------- damage numbers

TEST(DamageTextFormat, AbbreviatesLikeEveryAmount) {
    // Damage is shown as a loss, so a positive amount gets a minus and a negative one a plus.
    // Large amounts shrink to one decimal and a suffix: 1234 becomes 1.2K.
    EXPECT_EQ(DamageText::TextFor(1234), "-1.2K");
    EXPECT_EQ(DamageText::TextFor(7), "-7");
    EXPECT_EQ(DamageText::TextFor(-2500000), "+2.5M");
}

TEST_F(StatusTest, DamageNumberShowsThenGoesBackToItsPool) {
    // Range and lifetime are set here because the checks below depend on them: 0.5 m of scatter
    // and 1 s on screen.
    AddTemplate("damage", R"({"object": {"name": "DamageText", "components": [
        {"type": "TextRenderer"}, {"type": "DamageText", "m_rndSpawnPosRange": 0.5, "m_lifetime": 1}]}})");
    engine::GameObject& poolObject = Create("Pool");
    auto& pool = poolObject.AddComponent<ObjectPool>();
    pool.m_prefab = engine::AssetRef<engine::Template>("damage", Content().FindTemplate("damage"));
    pool.m_capacity = 2;
    // The pool is set up by hand after its prefab and capacity are assigned, and before the first
    // object is acquired.
    pool.Init();

    ObjectHandle shown = pool.AcquireObject({10, 2, 0});
    engine::GameObject* number = shown.obj.Get();
    ASSERT_TRUE(number);
    // Show receives the handle too, so the number can give itself back to the pool when its time
    // is over.
    number->GetComponent<DamageText>()->Show(shown, 1234);
    EXPECT_EQ(number->GetComponent<engine::TextRenderer>()->m_text, "-1.2K");
    // The place is random, so x is checked only to within the scatter range around 10.
    EXPECT_NEAR(number->GetTransform().Position().x, 10.f, 0.5f);
    TimeScaleManager::Pause();   // the lifetime is unscaled
    // Checked at 0.9 s and 1.1 s, on either side of the 1 s lifetime, with game time paused
    // throughout.
    Seconds(0.9f);
    EXPECT_TRUE(number->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(number->ActiveSelf());

    ObjectHandle zero = pool.AcquireObject({0, 0, 0});
    engine::GameObject* nothing = zero.obj.Get();
    ASSERT_TRUE(nothing);
    // Zero damage shows nothing: the object is inactive as soon as the call returns, without
    // waiting for its lifetime.
    nothing->GetComponent<DamageText>()->Show(zero, 0);
    EXPECT_FALSE(nothing->ActiveSelf());
}

}  // namespace
}  // namespace game
