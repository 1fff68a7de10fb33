/*
 * Each Update casts a capsule from the followed object to the camera and sorts what it hit by
 * object id. New ids enter m_objs through Track and fade toward m_fadeAlpha; ids no longer hit
 * move to m_removedObjs and fade toward 1, and finished entries go to m_spare so their storage can
 * serve again. Fade does the opacity work for both lists and notes in m_instanced which material
 * copies belong to this component. Start must run first, since it turns the layer names into the
 * mask the cast uses.
 */
#include "engine/effects/PlayerFadeObjects.h"

#include "engine/content/Fields.h"
#include "engine/effects/CapsuleCastAllSorted.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tags.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Scratch shared by every instance; the per-frame calls use them one after another on the main thread.
std::vector<RaycastHit> s_hits;
// Holds raw pointers, so Track clears it before filling it and copies the result into Refs;
// nothing reads it between calls.
std::vector<MeshRenderer*> s_found;

// Linear search that returns end() when the id is absent, for const and non-const lists alike.
template <class Entries> auto FindId(Entries& entries, uint32_t id) {
    return std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
}

}  // namespace

void PlayerFadeObjects::Describe(Fields<PlayerFadeObjects>& f) {
    f("m_layers", &PlayerFadeObjects::m_layers)("m_fadeAlpha", &PlayerFadeObjects::m_fadeAlpha)(
        "m_lerpAlphaSpeed", &PlayerFadeObjects::m_lerpAlphaSpeed)("m_epsilon", &PlayerFadeObjects::m_epsilon)(
        "m_findChildren", &PlayerFadeObjects::m_findChildren)("m_transform", &PlayerFadeObjects::m_transform)(
        "m_capsuleCastOffset", &PlayerFadeObjects::m_capsuleCastOffset)(
        "m_capsuleCastRadius", &PlayerFadeObjects::m_capsuleCastRadius)("m_camera", &PlayerFadeObjects::m_camera);
}

// The layer mask is worked out here only, so changing m_layers afterwards has no effect until
// Start runs again. A main camera found here replaces one already set in m_camera.
void PlayerFadeObjects::Start() {
    if (!m_transform) m_transform = &GetGameObject();
    if (Camera* camera = Camera::Main()) m_camera = &camera->GetGameObject();
    m_layerMask = 0;
    for (const std::string& name : m_layers) {
        const int layer = Layers::NameToLayer(name);
        // A wrong name costs only its own layer; the remaining names still go into the mask.
        if (layer < 0) {
            Log::Error("PlayerFadeObjects on {}: no layer is named \"{}\"", GetGameObject().Name(), name);
            continue;
        }
        // One bit per layer: layer 5 adds 1 << 5 = 32.
        m_layerMask |= 1u << layer;
    }
    // Room for a full sight test, so steady frames take no memory.
    s_hits.reserve(kMaxCapsuleCastHits);
    s_found.reserve(64);
    m_objs.reserve(32);
    m_removedObjs.reserve(32);
    m_spare.reserve(32);
    m_instanced.reserve(64);
}

void PlayerFadeObjects::Update() {
    // Covers a camera that did not exist at Start. Until there is one, fades stay where they are.
    if (!m_camera) {
        Camera* camera = Camera::Main();
        if (!camera) return;
        m_camera = &camera->GetGameObject();
    }
    const PhysicsSystem* physics = PhysicsSystem::Find();
    const GameObject* followed = m_transform.Get();
    if (!physics || !followed) return;

    CapsuleCastAllSorted(*physics, followed->GetTransform().Position() + m_capsuleCastOffset, m_camera->GetTransform().Position(),
                         m_capsuleCastRadius, s_hits, m_layerMask);
    for (const RaycastHit& hit : s_hits) {
        const Collider* collider = hit.collider.Get();
        if (!collider) continue;
        const uint32_t id = collider->GetGameObject().InstanceId();
        // Keyed by object, not collider, so an object with several colliders in the line gets a
        // single entry.
        if (FindId(m_objs, id) == m_objs.end()) Track(hit, id);
    }

    const float deltaTime = GetWorld().GetTime().DeltaTime();
    const auto seenNow = [](uint32_t id) {
        return std::any_of(s_hits.begin(), s_hits.end(), [id](const RaycastHit& hit) {
            const Collider* collider = hit.collider.Get();
            return collider && collider->GetGameObject().InstanceId() == id;
        });
    };
    // Occluders still in the line fade out; the others move over to fading back.
    size_t kept = 0;
    // Compacts in place while keeping order. With A gone and B still seen, A is moved out to
    // m_removedObjs, B swaps into slot 0, kept becomes 1 and the resize drops the hollow slot.
    // Swapping leaves the spent entry behind kept, where the resize cuts it off.
    for (Obj& obj : m_objs) {
        if (seenNow(obj.id)) {
            Fade(obj.renderers, m_fadeAlpha, deltaTime);
            if (&m_objs[kept] != &obj) std::swap(m_objs[kept], obj);
            ++kept;
        } else {
            m_removedObjs.push_back(std::move(obj));
        }
    }
    m_objs.resize(kept);
    // Runs from the back so that erasing an entry shifts only those already handled. Entries moved
    // over just above take their first step back in this same frame.
    for (size_t i = m_removedObjs.size(); i-- > 0;) {
        if (!Fade(m_removedObjs[i].renderers, 1.f, deltaTime)) continue;
        m_spare.push_back(std::move(m_removedObjs[i]));
        m_removedObjs.erase(m_removedObjs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Starts an entry for a newly hit object, and takes the same id out of m_removedObjs. An id must
// sit in one list only, or the two fades would pull the same renderers toward different goals.
void PlayerFadeObjects::Track(const RaycastHit& hit, uint32_t id) {
    Obj obj;
    if (!m_spare.empty()) {
        // A spare entry brings the capacity of its renderer list along; the clear() below empties
        // the list but keeps that storage.
        obj = std::move(m_spare.back());
        m_spare.pop_back();
    }
    obj.hit = hit;
    obj.id = id;
    obj.renderers.clear();
    s_found.clear();
    const GameObject& object = hit.collider->GetGameObject();
    if (m_findChildren) {
        object.GetComponentsInChildren(s_found);
    } else if (MeshRenderer* first = object.GetComponentInChildren<MeshRenderer>()) {
        s_found.push_back(first);
    }
    for (MeshRenderer* renderer : s_found) obj.renderers.emplace_back(renderer);
    // Back in the line while fading back: it fades out again from where it is.
    for (auto it = FindId(m_removedObjs, id); it != m_removedObjs.end(); it = FindId(m_removedObjs, id)) {
        m_spare.push_back(std::move(*it));
        m_removedObjs.erase(it);
    }
    m_objs.push_back(std::move(obj));
}

// Moves each opacity a fraction of the remaining gap toward the goal: at speed 10 and a 0.02 s
// frame the step is 0.2, so 1 goes to 0.84 and then 0.712 for a goal of 0.2. The gap shrinks but
// never quite closes this way, which is why m_epsilon decides when the goal counts as reached.
bool PlayerFadeObjects::Fade(std::vector<Ref<MeshRenderer>>& renderers, float goal, float deltaTime) {
    bool reached = true;
    // Without the clamp a long frame would overshoot: 10 x 0.5 s = 5 steps past the goal, where 1
    // lands on it.
    const float step = Clamp01(m_lerpAlphaSpeed * deltaTime);
    for (const Ref<MeshRenderer>& ref : renderers) {
        MeshRenderer* renderer = ref.Get();
        const Material* material = renderer ? renderer->GetMaterial() : nullptr;
        if (!material) continue;   // gone, or nothing to fade
        const float alpha = material->color.a + (goal - material->color.a) * step;
        const bool done = std::abs(alpha - goal) < m_epsilon;
        reached &= done;
        auto made = std::find_if(m_instanced.begin(), m_instanced.end(),
                                 [renderer](const Ref<MeshRenderer>& r) { return r.Get() == renderer; });
        if (done && goal >= 1.f && made != m_instanced.end()) {
            renderer->ReleaseMaterialInstance();   // opaque again: back to the shared, batched material
            m_instanced.erase(made);
            continue;
        }
        // A copy someone else made (a flash, a fade of its own) only has its opacity moved.
        const bool ours = made != m_instanced.end() || !renderer->HasMaterialInstance();
        // Noted before the copy is made, so later frames still know it as this component's
        // although the renderer then has an instance.
        if (made == m_instanced.end() && ours) m_instanced.emplace_back(renderer);
        Material& own = renderer->MaterialInstance();
        own.color.a = alpha;
        if (ours) own.blend = BlendMode::Alpha;
    }
    return reached;
}

}  // namespace engine
