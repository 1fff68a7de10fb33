/*
 * Keeps a carrier's loot as a count per kind, and beside it a list of references to pooled loot
 * objects that shows part of those counts. Contact, a minion's range search and the level's sweep
 * lead into CollectLootObject, while rewards enter through AddLoot and payments leave through
 * RemoveLoot. Each of them settles the count on its own, so an empty pool or a full stack costs
 * only the picture, not the loot. GetNextLootPos derives a place from the objects below it, which
 * makes the order of the list the layout of the stack. Awake works out whose holder this is before
 * Start restores the player's save.
 */
#include "game/economy/LootHolder.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ProcessState.h"
#include "game/characters/CharacterStatus.h"
#include "game/economy/FakeChild.h"
#include "game/economy/Loot.h"
#include "game/economy/SquashEffect.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/IMinionLootSource.h"

#include <algorithm>
#include <climits>

namespace game {
namespace {

// Keeps a kind usable as an index into the count array and the prefab table; an index equal to
// kLootTypeCount is already outside.
bool IsRealKind(LootType type) { return Index(type) >= 0 && Index(type) < kLootTypeCount; }

// The Loot on the root of the kind's pooled template (from the tuning data), or null.
const Loot* LootTemplateOf(LootType type) {
    const GameManagerData* data = GameManager::Data();
    // The prefab table comes from content and may be shorter than the list of kinds, so its own
    // size is checked as well.
    if (!data || !IsRealKind(type) || Index(type) >= static_cast<int>(data->m_lootPrefabsByType.size())) return nullptr;
    const engine::Template* prefab = data->m_lootPrefabsByType[Index(type)].Get();
    if (!prefab || prefab->Nodes().empty()) return nullptr;
    // Reads the prototype in the template, so a kind's flags can be asked without taking an object
    // from the pool. Only the root node is searched; a Loot on a child node is not found.
    for (const engine::TemplateComponent& component : prefab->Nodes()[0].components) {
        if (const auto* loot = dynamic_cast<const Loot*>(component.prototype.get())) return loot;
    }
    return nullptr;
}

// A pooled object of the kind at the position with its Loot, or none (the handle freed again) when the pool is
// empty or its template carries no Loot.
Loot* AcquireLoot(LootType type, const engine::Vector3& position, ObjectHandle& handle) {
    handle = GameManager::AcquireNewLoot(type, position);
    engine::GameObject* object = handle.obj.Get();
    // One null stands for both failures, so callers test only the returned Loot. On success the
    // handle is still the caller's, who has to move it into Loot::Create.
    Loot* loot = object ? object->GetComponent<Loot>() : nullptr;
    if (!loot && handle.IsValid()) handle.Free();
    return loot;
}

// A class-wide event, emptied with the rest of the process state.
template <class... T> engine::Event<T...>& SharedEvent() {
    // One event exists per list of argument types. Two events with the same types would be the
    // same object, so a further event here needs a signature of its own.
    static engine::Event<T...> event;
    // A static initialiser runs once, so the reset is registered on first use and not again on
    // later calls.
    static const bool registered = [] {
        engine::ProcessState::AddReset([] { event.Clear(); });
        return true;
    }();
    (void)registered;
    return event;
}

}  // namespace

// Ties each designer value to the key under which content sets it, as the test's level does with
// m_charStatus. Content written with a key stops matching when the key is renamed here.
void LootHolder::Describe(engine::Fields<LootHolder>& f) {
    f("m_maxStackHeight", &LootHolder::m_maxStackHeight)("m_maxLootCount", &LootHolder::m_maxLootCount)
     ("m_removeLootDelay", &LootHolder::m_removeLootDelay)
     ("m_maxLootToSpawnOnRemove", &LootHolder::m_maxLootToSpawnOnRemove)
     ("m_lootParentTrans", &LootHolder::m_lootParentTrans)("m_charStatus", &LootHolder::m_charStatus)
     ("m_inventoryFullIndicator", &LootHolder::m_inventoryFullIndicator)("m_stackBounce", &LootHolder::m_stackBounce);
}

void LootHolder::Link(engine::DecodeContext& context) {
    // Zero is accepted: IsStackFull is then true from the start, and RestoreSavedInventory places
    // nothing while the counts still load.
    if (m_maxLootCount < 0) context.Fail("m_maxLootCount (the stack capacity) must not be negative");
    if (m_maxLootToSpawnOnRemove < 0) context.Fail("m_maxLootToSpawnOnRemove must not be negative");
    // Written as "not above 0" so that NaN fails too; a test for <= 0 would let it through.
    if (!(m_maxStackHeight > 0)) context.Fail("m_maxStackHeight must be above 0");
    if (m_removeLootDelay < 0) context.Fail("m_removeLootDelay must not be negative");
}

engine::Event<LootType, int, engine::Vector3>& LootHolder::OnLootFlyerRequested() {
    return SharedEvent<LootType, int, engine::Vector3>();
}

engine::Event<int>& LootHolder::OnGoldChanged() { return SharedEvent<int>(); }

// ---------------------------------------------------------------------------------------------- hooks

void LootHolder::Awake() {
    m_lootTypeCounts.fill(0);
    // A full stack still takes the objects of one add while they fly to its top; room for both keeps pick-ups
    // off the heap. Bounded, as the two limits come from content.
    constexpr int kMostReserved = 256;
    // With the default limits this is 15 + 10 = 25 entries; with huge ones it stops at 256 + 256 =
    // 512. It is only a reserve, so a longer stack still works and merely allocates.
    const int room =
        std::clamp(m_maxLootCount, 0, kMostReserved) + std::clamp(m_maxLootToSpawnOnRemove, 0, kMostReserved);
    m_lootStack.reserve(static_cast<size_t>(room));
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    static const engine::Tag minionTag = engine::Tag::Of("Minion");
    // The holder may sit on a child of the character, as in the minion test, so the tag is read
    // from the carrier and not from this object.
    const engine::GameObject& carrier = m_charStatus ? m_charStatus->GetGameObject() : GetGameObject();
    m_isPlayer = carrier.CompareTag(playerTag);
    if (carrier.CompareTag(minionTag)) {
        m_isMinion = true;
        m_minionLootSource = carrier.GetComponentInChildren<IMinionLootSource>(true);
        // Children are searched first, then parents. If neither has a source the reference stays
        // empty, and GathersKind then refuses every kind for this minion.
        if (!m_minionLootSource) m_minionLootSource = carrier.GetComponentInParent<IMinionLootSource>();
    }
}

void LootHolder::Start() { RestoreSavedInventory(); }

void LootHolder::RestoreSavedInventory() {
    // Copied once. A change to the level's kind after this point does not reach the full marker.
    if (const LevelManager* level = LevelManager::Instance()) m_levelLootType = level->m_lootTypeToDisplayInHUD;
    GameManager* manager = GameManager::Instance();
    if (m_isPlayer && manager) {
        const SaveData& record = manager->SaveManager().Data();
        if (record.m_lootTypeCounts) {
            // The saved list may be shorter or longer than the current list of kinds. Kinds it
            // lacks keep the 0 from Awake, surplus entries are ignored, and a negative entry such
            // as -3 becomes 0, which AddToCount relies on.
            const int count = std::min(record.m_lootTypeCounts->Count(), kLootTypeCount);
            for (int i = 0; i < count; ++i) m_lootTypeCounts[i] = std::max((*record.m_lootTypeCounts)[i], 0);
        }
        // The picture of the stack comes back without touching the counts, also at full capacity.
        if (record.m_lootTypeStack) {
            for (int kind : *record.m_lootTypeStack) {
                // The number comes straight from the save; LootTemplateOf rejects one that is no
                // real kind, and the entry is skipped.
                const auto type = static_cast<LootType>(kind);
                const Loot* prefab = LootTemplateOf(type);
                if (!prefab || !prefab->m_visibleInLootStack || IsStackFull()) continue;
                ObjectHandle handle;
                Loot* loot = AcquireLoot(type, BackAnchor()->GetTransform().Position(), handle);
                // The counts are already loaded, so giving up here only leaves a shorter stack.
                if (!loot) break;
                PlaceOnStack(*loot, std::move(handle), engine::Quaternion(1.f, 0.f, 0.f, 0.f), 0.f);
            }
        }
    } else if (engine::GameObject* indicator = m_inventoryFullIndicator.Get(); indicator && !m_isPlayer) {
        // A minion's Update returns before it reaches the marker, so its marker has to be hidden
        // here.
        indicator->SetActive(false);
    }
    // Set last, so whoever waits for IsInitialized sees the restored counts. It is also set when
    // there was nothing to restore.
    m_initialized = true;
}

void LootHolder::Update() {
    if (m_isMinion) {
        CollectParkedLoot();
        return;
    }
    // Gold is never limited, so a level about gold never shows the marker.
    if (engine::GameObject* indicator = m_inventoryFullIndicator.Get()) {
        const bool full = m_charStatus && HasReachedCapacity(m_levelLootType);
        // Switches the marker only when its state differs, not on every frame.
        if (indicator->ActiveSelf() != full) indicator->SetActive(full);
    }
}

// Serves both trigger enter and trigger stay, so loot that is refused on entry is tried again
// while it stays inside, for example once capacity is free. The tag must be on the collider's own
// object, while the Loot may sit on a parent.
void LootHolder::OnLootContact(engine::Collider& other) {
    static const engine::Tag lootTag = engine::Tag::Of("Loot");
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(lootTag)) return;
    if (Loot* loot = object.GetComponentInParent<Loot>()) CollectLootObject(*loot);
}

// The minion's second way to loot, run every frame: it finds loot whose rigidbody is disabled by
// distance instead of by contact.
void LootHolder::CollectParkedLoot() {
    const LevelManager* level = LevelManager::Instance();
    const GameManagerData* data = GameManager::Data();
    if (!level || !data) return;
    const float range = data->m_minionCollectDisabledLootRange;
    const engine::Vector3 position = GetTransform().Position();
    // Collecting only changes the loot's state, never the level's list, so the walk is safe.
    for (const engine::Ref<Loot>& entry : level->Loots()) {
        Loot* loot = entry.Get();
        if (!loot || !loot->IsRigidbodyDisabled() || !GathersKind(loot->Type())) continue;
        const engine::Vector3 delta = loot->Position() - position;
        // Compares squared distances on the ground plane, so height does not matter. With a range
        // of 3, loot 2.5 m away gives 6.25 < 9 and is taken; loot at exactly 3 m is not.
        if (delta.x * delta.x + delta.z * delta.z < range * range) CollectLootObject(*loot);
    }
}

// ---------------------------------------------------------------------------------------------- counts

// Saturating: gold is never capped by capacity, so a large count plus a pickup must not wrap to a negative one.
void LootHolder::AddToCount(LootType type, int amount) {
    int& count = m_lootTypeCounts[Index(type)];
    // Compares with the room left, because adding first could overflow. At INT_MAX - 1 the room is
    // 1, so adding 50 gives INT_MAX. The room itself cannot overflow while counts stay at 0 or
    // above.
    count = amount > INT_MAX - count ? INT_MAX : count + amount;
}

int LootHolder::GetLootCount(LootType type) const {
    return IsRealKind(type) ? m_lootTypeCounts[Index(type)] : 0;
}

void LootHolder::GetStackLootTypes(std::vector<LootType>& out) const {
    // Appends bottom first without clearing the caller's vector, and skips entries whose object is
    // gone.
    for (const engine::Ref<Loot>& entry : m_lootStack) {
        if (const Loot* loot = entry.Get()) out.push_back(loot->Type());
    }
}

bool LootHolder::IsCarrierDead() const {
    const CharacterStatus* status = m_charStatus.Get();
    // A holder without a status counts as alive.
    return status && status->IsDead();
}

bool LootHolder::CapacityRuleOn() const {
    const GameManagerData* data = GameManager::Data();
    return data && data->m_lootCapacityEnabled;
}

int LootHolder::CapacityLeft(LootType type) const {
    const CharacterStatus* status = m_charStatus.Get();
    if (type == LootType::Gold || !CapacityRuleOn() || !status) return INT_MAX;
    // Each kind has the whole capacity to itself: 20 wood leaves the room for stone untouched. The
    // result can be negative, as AddLoot with ignoreLimit may go past the limit; 25 held of 20
    // gives -5, which HasReachedCapacity still reads as full.
    return status->GetStats().lootCapacity - GetLootCount(type);
}

bool LootHolder::HasReachedCapacity(LootType type) const { return CapacityLeft(type) <= 0; }

bool LootHolder::GathersKind(LootType type) const {
    if (!m_isMinion) return true;
    const IMinionLootSource* source = m_minionLootSource.Get();
    return source && source->FarmLootType() == type;
}

// ---------------------------------------------------------------------------------------------- collecting

engine::Transform* LootHolder::LootStackAnchor() const {
    engine::GameObject* anchor = m_lootParentTrans.Get();
    // Null when no anchor is set, unlike BackAnchor, which falls back to this object.
    return anchor ? &anchor->GetTransform() : nullptr;
}

// Reaches loot at any distance, but each object still has to pass the checks in CollectLootObject,
// so a dead carrier or a full kind leaves it lying.
void LootHolder::CollectLyingLoot() {
    const LevelManager* level = LevelManager::Instance();
    if (!level) return;
    const std::vector<engine::Ref<Loot>> lying = level->Loots();   // collecting may change the list
    for (const engine::Ref<Loot>& entry : lying) {
        Loot* loot = entry.Get();
        if (loot && loot->GetGameObject().ActiveInHierarchy()) CollectLootObject(*loot);
    }
}

void LootHolder::CollectLootObject(Loot& loot) {
    const LootType type = loot.Type();
    // The capacity check also guarantees that CapacityLeft is at least 1 below, so the limit
    // cannot turn the amount into 0.
    if (IsCarrierDead() || !loot.CanBeCollectedNow() || !GathersKind(type) || HasReachedCapacity(type)) return;
    const CharacterStatus* status = m_charStatus.Get();
    float multiplier = 1;
    int statValue = 0;
    if (status) {
        // The buff is added to 1, so a value of 0.5 means one and a half times the worth.
        if (const std::optional<BuffData> buff = status->GetBuff(BuffType::LootValue)) multiplier += buff->value;
        statValue = status->GetStats().lootValue;
    }
    // The stat adds before the buff multiplies: an object worth 1 with a stat of 2 and a buff of
    // 0.5 gives 3 * 1.5 = 4.5, rounded half to even to 4.
    int amount = engine::RoundToInt(static_cast<float>(loot.m_lootValue + statValue) * multiplier);
    if (amount <= 0) return;
    // With 18 held of 20, an object worth 5 adds 2. The object is taken whole, so the other 3 are
    // gone.
    amount = std::min(amount, CapacityLeft(type));
    // From here on the object carries the amount that was counted, not its first value.
    loot.m_lootValue = amount;
    AddToCount(type, amount);

    if (loot.m_flyToUI) {
        // It never lands on the stack, where the other kinds are heard: the player hears it as it is taken.
        if (status && status->Type() == CharacterType::Player) loot.PlayCollectSound();
        // Raised before DestroyMe, while the object's position can still be read.
        OnLootFlyerRequested()(type, amount, loot.Position());
        loot.DestroyMe();
        return;
    }
    const engine::Vector3 pos = GetNextLootPos(StackSize());
    if (loot.m_visibleInLootStack) {
        PushBackLootObject(loot, pos, true, 0);
    } else {
        // A kind that is not shown flies to the same place but never enters the list, so it takes
        // up no room there.
        loot.Consume(pos, BackAnchor(), 0);
    }
}

// ---------------------------------------------------------------------------------------------- adding and paying

int LootHolder::AddLoot(LootType type, int count, bool feedback, std::optional<engine::Vector3> spawnPosition,
                        std::optional<engine::Quaternion> spawnRotation, bool addToStack, bool ignoreLimit) {
    if (IsCarrierDead() || !IsRealKind(type)) return 0;
    if (!ignoreLimit) {
        if (HasReachedCapacity(type)) return 0;
        // The return value is the amount really counted, so a caller asking for 5 with room for 2
        // gets 2.
        count = std::min(count, CapacityLeft(type));
    }
    if (count <= 0) return 0;
    // Counted before any object is made: the breaks in the loop below shorten the picture, not the
    // amount.
    AddToCount(type, count);

    engine::GameObject* anchor = BackAnchor();
    if (feedback) SpawnCollectedText(type, count, anchor->GetTransform().Position());
    const Loot* prefab = LootTemplateOf(type);
    if (prefab && prefab->m_flyToUI) {
        const engine::GameObject& carrier = m_charStatus ? m_charStatus->GetGameObject() : GetGameObject();
        OnLootFlyerRequested()(type, count, carrier.GetTransform().Position());
    }

    const bool spawnsObjects = prefab && addToStack && prefab->m_visibleInLootStack;
    if (spawnsObjects) {
        // An add of 500 with the default limit creates 10 objects.
        const int objects = std::min(count, m_maxLootToSpawnOnRemove);
        const engine::Quaternion rotation = spawnRotation.value_or(engine::Quaternion(1.f, 0.f, 0.f, 0.f));
        float delay = 0;
        for (int i = 0; i < objects; ++i) {
            ObjectHandle handle;
            if (spawnPosition) {
                // It flies from there to its place on the stack.
                Loot* loot = AcquireLoot(type, *spawnPosition, handle);
                if (!loot) break;
                loot->GetTransform().SetRotation(rotation);
                loot->Create(std::move(handle), engine::Vectors::Zero, 1);
                // No full check here: an object with a start position still makes its flight, and
                // PushBackLootObject marks it for removal if the stack is full.
                PushBackLootObject(*loot, GetNextLootPos(StackSize()), false, delay);
            } else {
                // Objects shown in place have no flight to show, so they stop at the limit: with
                // 10 of 15 places taken, 5 more appear.
                if (IsStackFull()) break;
                Loot* loot = AcquireLoot(type, anchor->GetTransform().Position(), handle);
                if (!loot) break;
                PlaceOnStack(*loot, std::move(handle), rotation, delay);
            }
            // With the default delay the objects start after 0, 0.3, 0.6 seconds and so on.
            delay += m_removeLootDelay;
        }
    }
    if (type == LootType::Gold) OnGoldChanged()(spawnsObjects ? std::min(count, m_maxLootToSpawnOnRemove) : count);
    return count;
}

// For objects that appear on the back without a journey: the restored save, and AddLoot without a
// start position. Create takes the handle over before the object is handed to the stack.
void LootHolder::PlaceOnStack(Loot& loot, ObjectHandle handle, const engine::Quaternion& rotation, float delay) {
    loot.GetTransform().SetRotation(rotation);
    loot.Create(std::move(handle), engine::Vectors::Zero, 1);
    const engine::Vector3 pos = GetNextLootPos(StackSize());
    // Shown in place at once; the push then only covers the half-height lift.
    if (FakeChild* follower = loot.GetComponent<FakeChild>()) follower->SetFakeParent(BackAnchor(), pos, rotation);
    PushBackLootObject(loot, pos, false, delay);
}

void LootHolder::RemoveLoot(LootType type, int count, const engine::Vector3& targetPosLocal,
                            engine::Transform* parent) {
    if (!IsRealKind(type) || count <= 0) return;
    // Only the parent's position is added, not its rotation or scale. Without a parent the given
    // position is taken as it is.
    const engine::Vector3 target = (parent ? parent->Position() : engine::Vectors::Zero) + targetPosLocal;
    const int held = GetLootCount(type);
    const int shown = GetLootCountOnStack(type);
    // Units are paid first from the part of the count that has no stack object.
    const int planned = std::max(0, shown + count - held);

    float delay = 0;
    int taken = 0;
    // Walks from the top down. RemoveLootObject erases the entry at i, which moves only entries
    // already visited, so the lower indices stay valid.
    for (int i = StackSize(); i-- > 0 && taken < planned;) {
        Loot* loot = m_lootStack[i].Get();
        if (!loot || loot->Type() != type) continue;
        RemoveLootObject(*loot, target, nullptr, delay);
        delay += m_removeLootDelay;
        ++taken;
    }

    if (LootTemplateOf(type)) {
        engine::GameObject* anchor = BackAnchor();
        // With nothing shown and 30 paid, this is min(30, 10) = 10 objects. A result of 0 or less
        // simply skips the loop.
        const int extra = std::min(count - planned - taken, m_maxLootToSpawnOnRemove);
        for (int i = 0; i < extra; ++i) {
            ObjectHandle handle;
            Loot* loot = AcquireLoot(type, engine::Vectors::Zero, handle);
            if (!loot) break;
            loot->Create(std::move(handle), engine::Vectors::Zero, 1);
            // The object knows its holder but is not pushed onto the list, so the layout of the
            // stack does not change.
            loot->SetLootHolder(this, false);
            if (FakeChild* follower = loot->GetComponent<FakeChild>()) {
                follower->SetFakeParent(anchor, engine::Vectors::Zero, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
            }
            // It rises from the top of the stack and flies to the target without joining the stack.
            loot->SetTargetPositionInstant(GetNextLootPos(StackSize()), anchor, false);
            loot->Consume(target, nullptr, delay);
            delay += m_removeLootDelay;
        }
    }

    // A payment above what is held ends at 0, keeping counts from going negative.
    m_lootTypeCounts[Index(type)] = std::max(0, held - count);
    if (type == LootType::Gold) OnGoldChanged()(-count);
}

// ---------------------------------------------------------------------------------------------- stack

engine::GameObject* LootHolder::BackAnchor() const {
    engine::GameObject* anchor = m_lootParentTrans.Get();
    return anchor ? anchor : &GetGameObject();
}

int LootHolder::GetLootCountOnStack(LootType type) const {
    int count = 0;
    for (const engine::Ref<Loot>& entry : m_lootStack) {
        if (const Loot* loot = entry.Get(); loot && loot->Type() == type) ++count;
    }
    return count;
}

Loot* LootHolder::StackObject(int index) const {
    return index >= 0 && index < StackSize() ? m_lootStack[index].Get() : nullptr;
}

// Replays the layout from the bottom. With objects 0.4 high and 0.4 deep and a limit of 1, places
// start at heights 0, 0.4 and 0.8; the third object ends at 1.2, so the next place is at x = -0.4,
// height 0.
engine::Vector3 LootHolder::GetNextLootPos(int currentStackCount) const {
    float x = 0, y = 0, columnDepth = 0;
    // A count above the stack size means the place after the last object.
    const int count = std::min(currentStackCount, StackSize());
    for (int i = 0; i < count; ++i) {
        const Loot* loot = m_lootStack[i].Get();
        if (!loot) continue;
        const float h = loot->GetHeight();
        // The deepest object of a column sets how far back the next one starts, so the columns do
        // not overlap.
        columnDepth = std::max(columnDepth, loot->GetDepth());
        // The object whose top passes the limit still finishes its column.
        if (y + h > m_maxStackHeight) {
            x -= columnDepth;
            y = 0;
            columnDepth = 0;
        } else {
            y += h;
        }
    }
    return {x, y, 0.f};
}

void LootHolder::BounceStack() {
    if (SquashEffect* bounce = m_stackBounce.Get()) bounce->Play();
}

void LootHolder::PushBackLootObject(Loot& loot, const engine::Vector3& pos, bool spawnFeedback, float delay) {
    loot.SetLootHolder(this, spawnFeedback);
    // Onto a full stack the object flies to the top, shows its text, and is then removed.
    loot.SetTargetPosition(pos, BackAnchor(), IsStackFull(), delay);
    m_lootStack.emplace_back(&loot);
}

void LootHolder::RemoveLootObject(Loot& loot, const engine::Vector3& targetPosLocal, engine::GameObject* parent,
                                  float delay) {
    loot.Consume(targetPosLocal, parent, delay);
    // Taken off the list before the loop, so the others get their new places. Each place depends
    // only on the objects below it, and the loop can set them one after another.
    OnLootDestroyed(loot);
    // The stack closes the gap.
    engine::GameObject* anchor = BackAnchor();
    for (int i = 0; i < StackSize(); ++i) {
        if (Loot* remaining = m_lootStack[i].Get()) remaining->SetTargetPosition(GetNextLootPos(i), anchor, false, 0);
    }
}

void LootHolder::OnLootDestroyed(Loot& loot) {
    // An object that is not on the stack changes nothing, so a second call for the same one does
    // no harm. Erasing keeps the order of the rest, which the layout depends on.
    const auto it = std::find_if(m_lootStack.begin(), m_lootStack.end(),
                                 [&loot](const engine::Ref<Loot>& entry) { return entry.Get() == &loot; });
    if (it != m_lootStack.end()) m_lootStack.erase(it);
}

void LootHolder::SpawnCollectedText(LootType type, int count, const engine::Vector3& position) const {
    const GameManagerData* data = GameManager::Data();
    if (!data) return;
    GameManager::SpawnLootCollectedText(type, count, position, data->m_lootCollectedTextColor,
                                        data->m_lootCollectedTextRandomOffset);
}

}  // namespace game
