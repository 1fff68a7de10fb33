/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. A setter writes local values and calls MarkDirty, which invalidates the whole
 * subtree; the next read recomputes up the parent chain as far as it is dirty. Setters that take
 * world values first convert them through the parent's inverse. The tree itself is the parent
 * pointer plus the sibling list that Siblings picks, and the two must change together.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cassert>

namespace engine {

// Does not stop at a child that is already dirty: its changed flag may have been cleared, or its
// move taken from the list, while its matrix was still unread.
void Transform::MarkDirty() {
    m_worldDirty = true;
    m_inverseDirty = true;
    m_hasChanged = true;
    NoteWatchedChange();
    for (Transform* child : m_children) child->MarkDirty();
}

void Transform::NoteWatchedChange() {
    if (m_moveWatchers == 0 || m_moveListed) return;
    m_moveListed = true;
    m_owner.GetWorld().ListMoved(m_owner);
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    m_localPosition = position;
    m_localRotation = glm::normalize(rotation);
    MarkDirty();
}

// Builds local as translation * rotation * scale, so a point is scaled first and moved last.
void Transform::UpdateWorld() const {
    Matrix4 local = glm::translate(Matrix4(1.f), m_localPosition) * glm::toMat4(m_localRotation);
    local = glm::scale(local, m_localScale);
    if (m_parent) {
        // WorldMatrix must run before the next line: it refreshes the parent's m_worldRotation,
        // which is read there directly.
        m_world = m_parent->WorldMatrix() * local;
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_worldDirty = false;
}

const Matrix4& Transform::WorldMatrix() const {
    if (m_worldDirty) UpdateWorld();
    return m_world;
}

const Matrix4& Transform::WorldToLocalMatrix() const {
    // The inverse has its own flag because reading the matrix clears m_worldDirty without
    // computing an inverse.
    if (m_inverseDirty) {
        m_worldInverse = glm::inverse(WorldMatrix());
        m_inverseDirty = false;
    }
    return m_worldInverse;
}

Quaternion Transform::Rotation() const {
    if (m_worldDirty) UpdateWorld();
    return m_worldRotation;
}

// Takes the lengths of the matrix's three axis columns, so a mirrored axis comes out positive: a
// scale of -2 reads as 2.
Vector3 Transform::LossyScale() const {
    const Matrix4& m = WorldMatrix();
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

void Transform::SetPosition(const Vector3& position) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 forward = worldPoint - Position();
    // Compares a squared length: a target closer than about 1e-6 units gives no usable direction,
    // and the rotation stays as it is.
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return Vector3(WorldMatrix() * Vector4(local, 1.f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.f));
}

// Undoes rotation only, so the length of the vector is kept whatever the scale.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const { return Vector3(WorldMatrix() * Vector4(local, 0.f)); }

std::vector<Transform*>& Transform::Siblings() const {
    return m_parent ? m_parent->m_children : m_owner.GetWorld().RootsOf(m_owner.SceneHandle());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    assert(!(parent && parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
    // World values and the active state have to be read before the links change, as they depend on
    // the old parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const bool wasActive = m_owner.ActiveInHierarchy();

    // Siblings follows m_parent, so the old list must be fetched before m_parent is replaced.
    auto& oldSiblings = Siblings();
    oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
    m_parent = parent;
    if (parent) m_owner.MoveToScene(parent->m_owner.SceneHandle());
    Siblings().push_back(this);

    if (worldPositionStays) {
        m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
        m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
        const Vector3 parentScale = m_parent ? m_parent->LossyScale() : Vector3(1.f);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5. The lower bound keeps a
        // parent scale of zero from dividing by zero.
        m_localScale = scale / glm::max(parentScale, Vector3(1e-6f));
    }
    MarkDirty();
    // Comes last because it may run component hooks, which should find the new parent and pose in
    // place.
    m_owner.GetWorld().OnHierarchyActiveChanged(m_owner, wasActive);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// Takes one path part per turn: "A/B" looks for A among the children, then B among A's. The first
// child with a matching name is taken, with no return to a later namesake. An empty path gives
// this transform, a missing part null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->m_owner.Name() == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the size counts only the others. With three siblings, index 3
    // becomes 2, the end; SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

}  // namespace engine
